#include "platform/desktop/window_by_title.h"

#include "platform/desktop/program_display.h"
#include "platform/desktop/saver_running.h"
#include "platform/desktop/screen_lock_x11.h"

#include <vector>
// After Qt: the X headers define macros such as None and Bool.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {

namespace {

std::vector<unsigned char> Property(Display* display, Window window, const char* name, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned char> bytes;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 16, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
        data && actualType == type)
        bytes.assign(data, data + count * (format == 32 ? sizeof(long) : format / 8));  // format 32 comes as longs
    if (data) XFree(data);
    return bytes;
}

std::string TitleOf(Display* display, Window window) {
    const std::vector<unsigned char> name = Property(display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False));
    if (!name.empty()) return std::string(name.begin(), name.end());
    char* plain = nullptr;
    std::string title;
    if (XFetchName(display, window, &plain) && plain) title = plain;
    if (plain) XFree(plain);
    return title;
}

std::vector<Window> ChildrenOf(Display* display, Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && children) result.assign(children, children + count);
    if (children) XFree(children);
    return result;
}

// The desktop's client list first, then the root's children and, inside a window manager's frames,
// theirs.
std::vector<Window> TopLevelWindows(Display* display) {
    const Window root = DefaultRootWindow(display);
    const std::vector<unsigned char> list = Property(display, root, "_NET_CLIENT_LIST", XA_WINDOW);
    std::vector<Window> windows(reinterpret_cast<const unsigned long*>(list.data()),
                                reinterpret_cast<const unsigned long*>(list.data()) + list.size() / sizeof(unsigned long));
    for (const Window child : ChildrenOf(display, root)) {
        windows.push_back(child);
        for (const Window inner : ChildrenOf(display, child)) windows.push_back(inner);
    }
    return windows;
}

}  // namespace

std::uint32_t FindWindowByTitle(const std::string& title) {
    Display* display = ProgramDisplay();
    if (!display) return 0;
    for (const Window window : TopLevelWindows(display))
        if (TitleOf(display, window) == title) return static_cast<std::uint32_t>(window);
    return 0;
}

void ShowWindowNormal(std::uint32_t window) {
    Display* display = ProgramDisplay();
    if (!display || window == 0) return;
    XMapRaised(display, window);
    // A window manager raises a window it manages when asked to make it active; asked as a pager,
    // it honours that as the user's own wish.
    AskWindowManager(display, window, "_NET_ACTIVE_WINDOW", {2, 0, 0, 0});
    // Once managed again: a running saver keeps it over itself.
    KeepOverScreenSaver(window);
}

void HideWindow(std::uint32_t window) {
    Display* display = ProgramDisplay();
    if (!display || window == 0) return;
    XWithdrawWindow(display, window, DefaultScreen(display));
    XFlush(display);
}

}  // namespace platform
