#include "platform/desktop/screen_lock_x11.h"

#include <algorithm>
// The X headers define macros such as None and Bool.
#include <X11/Xlib.h>

namespace platform {

namespace {

// The windows directly under the root, lowest first.
std::vector<Window> Children(Display* display, Window window, Window* parentOut = nullptr) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        result.assign(children, children + count);
        if (parentOut) *parentOut = parent;
    }
    if (children) XFree(children);
    return result;
}

// The window under the root that holds window: itself, or a window manager's frame around it.
Window TopOf(Display* display, Window window) {
    const Window root = DefaultRootWindow(display);
    for (int depth = 0; depth < 16; ++depth) {
        Window parent = 0;
        Children(display, window, &parent);
        if (parent == 0 || parent == root) return window;
        window = parent;
    }
    return window;
}

enum class Covering { No, Managed, Unmanaged };

// Whether a window over the show hides some of it: mapped, drawn and on the screen (a window
// manager keeps windows of its own off it); and whether a window manager stacks it.
Covering CoveringKind(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
        attributes.c_class != InputOutput)
        return Covering::No;
    const Screen* screen = attributes.screen;
    if (attributes.x + attributes.width <= 0 || attributes.y + attributes.height <= 0 || attributes.x >= WidthOfScreen(screen) ||
        attributes.y >= HeightOfScreen(screen))
        return Covering::No;
    return attributes.override_redirect ? Covering::Unmanaged : Covering::Managed;
}

}  // namespace

HeldInput GrabScreenInput(Display* display) {
    const Window root = DefaultRootWindow(display);
    // Owner events: what falls on the program's own windows is reported to them as usual.
    HeldInput held;
    held.keyboard = XGrabKeyboard(display, root, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    held.pointer = XGrabPointer(display, root, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                                GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    return held;
}

void ReleaseScreenInput(Display* display) {
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
}

void WatchScreenWindows(Display* display) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes)) return;
    // The focus changes of the root include another program's keyboard grab ending.
    XSelectInput(display, root, attributes.your_event_mask | SubstructureNotifyMask | FocusChangeMask);
    XFlush(display);
}

void MapWindowAgain(Display* display, std::uint64_t window) {
    XMapRaised(display, window);
    XFlush(display);
}

bool PlaceWindowAgain(Display* display, std::uint64_t window, int x, int y, int width, int height) {
    Window parent = 0;
    Children(display, window, &parent);
    if (parent != DefaultRootWindow(display)) return false;
    XMoveResizeWindow(display, window, x, y, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    XFlush(display);
    return true;
}

void GiveInputFocus(Display* display, std::uint64_t window) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
}

void AskWindowManager(Display* display, std::uint64_t window, const char* message, std::array<long, 4> data) {
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, message, False);
    request.xclient.format = 32;
    std::copy(data.begin(), data.end(), request.xclient.data.l);
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
}

// Both asked as a pager (source 2), whose requests count as the user's own wish.
void AskToKeepAbove(Display* display, std::uint64_t window) {
    const long above = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_ABOVE", False));
    AskWindowManager(display, window, "_NET_WM_STATE", {1 /* add */, above, 0, 2});
}

void AskToShowOnEveryDesktop(Display* display, std::uint64_t window) {
    AskWindowManager(display, window, "_NET_WM_DESKTOP", {0xFFFFFFFF /* all */, 2, 0, 0});
}

bool CoverOtherWindows(Display* display, std::uint64_t show, const std::vector<std::uint64_t>& own) {
    const std::vector<Window> stack = Children(display, DefaultRootWindow(display));
    const Window showTop = TopOf(display, show);
    const auto showAt = std::find(stack.begin(), stack.end(), showTop);
    if (showAt == stack.end()) return false;
    std::vector<std::pair<Window, Window>> ownTops;  // (top, window)
    for (std::uint64_t window : own) ownTops.emplace_back(TopOf(display, window), window);
    bool covered = false, managedOver = false;
    for (auto top = showAt + 1; top != stack.end(); ++top) {
        if (std::any_of(ownTops.begin(), ownTops.end(), [top](const auto& pair) { return pair.first == *top; })) continue;
        const Covering kind = CoveringKind(display, *top);
        covered = covered || kind != Covering::No;
        managedOver = managedOver || kind == Covering::Managed;
        // A window that no window manager stacks (a popup) goes below the show at once; asking
        // the window manager to raise the show would leave it over the show.
        if (kind == Covering::Unmanaged) {
            XWindowChanges below{};
            below.sibling = showTop;
            below.stack_mode = Below;
            XConfigureWindow(display, *top, CWSibling | CWStackMode, &below);
        }
    }
    if (!covered) return false;
    if (managedOver) XRaiseWindow(display, show);
    // The program's own windows stay over the show, in the order they lay.
    for (Window top : stack)
        for (const auto& [ownTop, window] : ownTops)
            if (ownTop == top) XRaiseWindow(display, window);
    XFlush(display);
    return true;
}

}  // namespace platform
