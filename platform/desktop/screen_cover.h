#pragma once
// What a program that watches a screen locker asks of the X server to keep the screen locked while
// the locker is away: a black window over the whole screen, the keyboard and the pointer, and keys
// and buttons that fall to no one while nobody holds them.
#include <cstdint>
#include <sys/types.h>

struct _XDisplay;

namespace platform {

// A black window over every other on the whole screen, mapped; 0 when it cannot be made.
std::uint64_t OpenScreenCover(_XDisplay* display);
// Puts it back over every other window.
void RaiseScreenCover(_XDisplay* display, std::uint64_t cover);
// Any client may change another's window: the cover as opened again, under the root, mapped, as
// large as the screen now is and unshaped, or a new one where it is gone. mended: it was changed.
struct KeptCover {
    std::uint64_t cover = 0;
    bool mended = false;
};
KeptCover KeepScreenCover(_XDisplay* display, std::uint64_t cover);
// Keeps it directly under window's place on the screen (itself, or a window manager's frame
// around it), so that nothing lies between them.
void PlaceScreenCoverUnder(_XDisplay* display, std::uint64_t cover, std::uint64_t window);
void CloseScreenCover(_XDisplay* display, std::uint64_t cover);

// Every key and button pressed while no program holds the keyboard or the pointer comes to this
// program instead of the desktop (until it is released), except the combinations that another
// program already asked for; false when some were. Off: they reach the desktop again.
bool CatchFreeInput(_XDisplay* display, bool catching);

// While on, windows that come on the screen, change on it or go, and the screen's size, are told
// to the program's connection.
void WatchMappedWindows(_XDisplay* display, bool watching);

// The lowest window of process pid that is on the screen, directly under the root or in a window
// manager's frame there (a program's main window lies under its dialogs); 0 when it has none.
std::uint64_t ViewableWindowOfProcess(_XDisplay* display, pid_t pid);

}  // namespace platform
