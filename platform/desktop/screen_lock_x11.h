#pragma once
// What holding the screen for a locked saver asks of the X server. The keyboard and the pointer
// are grabbed on the root window, which no program can unmap: a window of the saver's that goes,
// or comes back as a new one, never lets them go, and what falls on the saver's own windows still
// reaches them.
#include <array>
#include <cstdint>
#include <vector>

struct _XDisplay;

namespace platform {

struct HeldInput {
    bool keyboard = false;
    bool pointer = false;
    bool Both() const { return keyboard && pointer; }
};

// Takes both grabs, or renews the ones this program holds already.
HeldInput GrabScreenInput(_XDisplay* display);
void ReleaseScreenInput(_XDisplay* display);

// Every window that comes, goes or moves on the screen, and every keyboard grab that ends, is told
// to the program's event handling.
void WatchScreenWindows(_XDisplay* display);

void MapWindowAgain(_XDisplay* display, std::uint64_t window);
// Places and sizes a window directly under the root as asked, whoever changed it; false, and
// nothing done, when it lies in a window manager's frame: the manager places it then.
bool PlaceWindowAgain(_XDisplay* display, std::uint64_t window, int x, int y, int width, int height);
void GiveInputFocus(_XDisplay* display, std::uint64_t window);

// Sends a window manager the request message about window with its four numbers, as the window
// manager protocols have any program ask.
void AskWindowManager(_XDisplay* display, std::uint64_t window, const char* message, std::array<long, 4> data);

// Asks a window manager to keep another program's window in the layer over ordinary windows, where
// a topmost show lies too: without it no raise brings the window over the show.
void AskToKeepAbove(_XDisplay* display, std::uint64_t window);

// Asks a window manager to show the window on every desktop: another program may switch the desktop.
void AskToShowOnEveryDesktop(_XDisplay* display, std::uint64_t window);

// When a window of another program lies over the show window, raises the show and then the
// program's own windows (own) over it; true when it had to.
bool CoverOtherWindows(_XDisplay* display, std::uint64_t show, const std::vector<std::uint64_t>& own);

}  // namespace platform
