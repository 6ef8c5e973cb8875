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

// Takes the grabs of every keyboard and pointer, or renews the ones this program holds already:
// the core pair's, every other master's (another program may add a master and move a keyboard
// onto it) and every floating device's. keyboard and pointer are true when all of their kind are
// held.
HeldInput GrabScreenInput(_XDisplay* display);
void ReleaseScreenInput(_XDisplay* display);

// The numbers the X server gives the events of its extensions that the lock watches; -1 where the
// server lacks the extension.
struct ScreenEvents {
    int inputExtension = -1;  // the major opcode of XInput 2's generic events
    int shapeNotify = -1;
    // The type of the program's own request to be shown on every desktop, which its watch of the
    // root sees too, as the toolkit (which knows no answer to it) would.
    std::uint32_t everyDesktopRequest = 0;
    int keyboardExtension = -1;  // the event number of the keyboard extension, which tells mapping changes
};

// Every window that comes, goes or moves on the screen, every keyboard grab that ends and every
// change of the input devices' hierarchy is told to the program's event handling.
ScreenEvents WatchScreenWindows(_XDisplay* display);
// The XInput 2 event that says masters or devices came, went or moved.
constexpr int kInputHierarchyEvent = 11;

// The server's keyboard mapping: the symbols of each key, which any client may change.
struct KeyboardMapping {
    int firstKey = 0;
    int symbolsPerKey = 0;
    std::vector<unsigned long> symbols;
};
KeyboardMapping ReadKeyboardMapping(_XDisplay* display);
// Gives the keys whose symbols differ from mapping's their symbols again; true when any did.
bool PutBackKeyboardMapping(_XDisplay* display, const KeyboardMapping& mapping);
// Whether an event, the core one or the keyboard extension's, says the keyboard mapping changed.
bool TellsKeyboardMappingChange(const ScreenEvents& events, const void* event);

// The show window's shape and the windows another program creates inside it are told too.
void WatchShowWindow(_XDisplay* display, std::uint64_t window);
// Undoes what X lets any program do to the show window without unmapping it: putting it into a
// window of its own (back under the root), shaping it or the frame around it (the shape is
// cleared), and putting windows of its own into them (they are destroyed). What the window
// manager does to its own frame stays. True when something was undone.
bool TakeShowWindowBack(_XDisplay* display, std::uint64_t window);
// Whether the window is mapped and covers the whole screen, wherever it lies.
bool CoversScreen(_XDisplay* display, std::uint64_t window);
// Whether the window still exists.
bool WindowExists(_XDisplay* display, std::uint64_t window);

// The window under the root that holds window: itself, or a window manager's frame around it.
std::uint64_t TopWindowOf(_XDisplay* display, std::uint64_t window);
void MapWindowAgain(_XDisplay* display, std::uint64_t window);
// A window manager maps the frame it keeps a window in, no other program: a window taken out of
// sight with its frame is unmapped, which has the manager let the frame go, and mapped again.
void UnmapOwnWindow(_XDisplay* display, std::uint64_t window);
// Places and sizes a window on the screen directly under the root as asked, whoever changed it;
// false, and nothing done, when it is not on the screen or lies in a window manager's frame: the
// manager places it then.
bool PlaceWindowAgain(_XDisplay* display, std::uint64_t window, int x, int y, int width, int height);
void GiveInputFocus(_XDisplay* display, std::uint64_t window);

// Sends a window manager the request message about window with its four numbers, as the window
// manager protocols have any program ask.
void AskWindowManager(_XDisplay* display, std::uint64_t window, const char* message, std::array<long, 4> data);

// Asks a window manager to keep another program's window in the layer over ordinary windows, where
// a topmost show lies too: without it no raise brings the window over the show.
void AskToKeepAbove(_XDisplay* display, std::uint64_t window);

// Asks a window manager to show the window full screen again, over the layer of ordinary windows.
void AskForFullScreen(_XDisplay* display, std::uint64_t window);

// Asks a window manager to show the window on every desktop: another program may switch the desktop.
void AskToShowOnEveryDesktop(_XDisplay* display, std::uint64_t window);

// A screen-saver host that holds the input for a show that is coming lets go only once the show
// is ready to take it: the show marks its window each time its grab is refused, and the host,
// watching the window's properties, looks for the mark.
void AskForScreenInput(_XDisplay* display, std::uint64_t window);
bool AsksForScreenInput(_XDisplay* display, std::uint64_t window);

// When a window of another program lies over the show window, raises the show and then the
// program's own windows (own) over it; true when it had to.
bool CoverOtherWindows(_XDisplay* display, std::uint64_t show, const std::vector<std::uint64_t>& own);

}  // namespace platform
