#pragma once
// Drives a real program's windows on the X server of the test: finds top-level windows by title,
// clicks at places given in twips inside them, and types keys as a user does.
#include <string>
#include <string_view>
#include <vector>

struct _XDisplay;

namespace testsupport {

class X11Driver {
public:
    X11Driver();
    ~X11Driver();
    X11Driver(const X11Driver&) = delete;
    X11Driver& operator=(const X11Driver&) = delete;

    bool Connected() const { return display_ != nullptr; }

    // True once a viewable top-level window has this title (within the limit).
    bool WaitForWindow(const std::string& title);
    // True once no viewable top-level window has this title.
    bool WaitForWindowGone(const std::string& title);
    bool WindowShown(const std::string& title) const;

    // A left click at (left, top) twips inside the window's client area.
    void Click(const std::string& title, int leftTwips, int topTwips);
    // The pointer rests inside the window, so keys go there.
    void PointInto(const std::string& title);
    // A key by its X name ("Return", "Tab", "Escape", "a"), with Alt or Control held.
    void Key(const char* keyName, bool alt = false, bool control = false);
    // Each character as a key press (Shift where the character needs it).
    void Type(std::string_view text);
    // Click into a text box, select its text and type the new one over it.
    void Replace(const std::string& title, int leftTwips, int topTwips, std::string_view text);
    // The whole screen as a PNG.
    void Screenshot(const std::string& path);

private:
    unsigned long FindWindow(const std::string& title) const;
    void Press(unsigned char code, bool down);
    void SendKey(const char* keyName, bool alt = false, bool control = false);
    // Returns once the programs on the display have handled what was sent to them.
    void Settle();
    // The viewable top-level windows whose programs answer a ping.
    std::vector<unsigned long> PingedWindows() const;
    bool Ping(unsigned long window);

    _XDisplay* display_ = nullptr;
    long pings_ = 0;
};

}  // namespace testsupport
