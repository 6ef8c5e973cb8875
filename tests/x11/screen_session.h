#pragma once
// The engine's show on a real X server, looked at and driven as a person at the keyboard does, and
// another program on the same display that tries to take the keyboard and the pointer.
#include "tests/support/engine_run.h"
#include "tests/support/temp_folder.h"

#include <QImage>
#include <QString>
#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
// After the test framework: the X headers define macros such as None and Bool.
#include <X11/Xlib.h>

namespace testsupport {

inline constexpr QRgb kShowColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};

class ScreenSession : public ::testing::Test {
protected:
    // Three pictures of the screen's size in red, green and blue, 2 s each, one transition.
    ScreenSession();
    ~ScreenSession() override;

    void Setting(const char* key, const std::string& value) const;
    // A stored password the desktop requires.
    void RequirePassword(const std::string& password) const;
    // The show with its standard error in errorFile (when named); its first picture is on screen.
    void StartShow(const std::string& errorFile = {});
    // The show without waiting for a picture.
    void StartShowOnly(const std::string& errorFile = {});

    QRgb CentreColour() const;
    QImage Screen() const;
    void PressKey(const char* keyName);
    void Type(const std::string& text);
    void MovePointer(int x, int y);
    void Click(int x, int y);

    // A viewable top-level window smaller than the screen (the password window, a message box).
    Window SmallWindow() const;
    bool DialogShown() const { return SmallWindow() != 0; }
    // The title of that window; empty when there is none.
    std::string DialogTitle() const;
    // The engine's full-screen window, the client window under a window manager's frame.
    Window ShowWindow() const;
    // The viewable top-level window (or the frame around it) of this title; 0 when there is none.
    Window Titled(const std::string& title) const;
    // The top-level window lying highest on the screen.
    Window TopWindow() const;
    // The top-level window, or the frame around it, that window lies in.
    Window TopOf(Window window) const;

    // Keys are ignored for a while after a refused password: presses until the window comes up.
    bool OpenPasswordWindow();
    bool ShowEnds(std::chrono::milliseconds limit = std::chrono::seconds(5));

    TempFolder temp;
    Display* display_ = nullptr;
    int width_ = 0, height_ = 0;
    std::optional<RunningEngine> show_;
};

// Another client of the display that tries to grab the keyboard and the pointer as fast as it
// can, and lets go at once of whatever it got.
class GrabbingClient {
public:
    GrabbingClient();
    ~GrabbingClient();
    GrabbingClient(const GrabbingClient&) = delete;
    GrabbingClient& operator=(const GrabbingClient&) = delete;

    // Stops trying; the counts stay.
    void Stop();
    int Tries() const { return tries_; }
    int KeyboardGrabs() const { return keyboardGrabs_; }
    int PointerGrabs() const { return pointerGrabs_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> tries_{0};
    std::atomic<int> keyboardGrabs_{0};
    std::atomic<int> pointerGrabs_{0};
    std::thread thread_;
};

}  // namespace testsupport
