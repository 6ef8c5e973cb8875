#pragma once
// The host's own hold of the screen under a locked show: a black cover lies directly under the
// show for as long as a locked show runs or is to run again, so that the desktop never shows when
// one goes; keys and buttons pressed while nobody holds the input come to the host; and from the
// moment a locked show's process goes until the next one is on the screen, the host holds the
// keyboard and the pointer and then hands them to the new show. The show takes them by itself: a
// host that holds nothing hands over nothing.
#include <sys/types.h>

struct _XDisplay;

namespace idlehost {

class ScreenHold {
public:
    explicit ScreenHold(_XDisplay* display) : display_(display) {}
    ~ScreenHold() { Release(); }
    ScreenHold(const ScreenHold&) = delete;
    ScreenHold& operator=(const ScreenHold&) = delete;

    // Before a locked show starts: the cover over the desktop, and free keys and buttons caught.
    // Again while covering: the cover as it was made, where another program changed it. True
    // when it was made or mended, and so is to be placed again.
    bool Cover();
    bool Covering() const { return cover_ != 0; }
    // The show's process went: the cover over every window, and the keyboard and the pointer
    // taken; true when both are held. Asked again while another program holds them.
    bool Take();
    bool WantsInput() const { return wantsInput_ && !input_; }
    // Between a locked show's going and the next one's coming on the screen.
    bool StandsIn() const { return wantsInput_; }
    // Windows came or moved: the cover goes directly under the show of pid, or over everything
    // while it has no window on the screen (or pid is 0: no show runs). Once it has one and asks
    // for the input, a hold of it is handed over: the window gets the keyboard's focus and the
    // input is let go for its program to take.
    void FollowShow(pid_t pid);
    // No locked show any more: the cover goes, the input is let go, and the desktop gets its keys.
    void Release();

private:
    void LetGoOfInput();

    _XDisplay* display_;
    unsigned long cover_ = 0;
    bool wantsInput_ = false;
    bool input_ = false;
    bool refusalSaid_ = false;
};

}  // namespace idlehost
