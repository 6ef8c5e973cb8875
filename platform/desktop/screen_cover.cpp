/*
 * Keeps the screen covered and its input caught through the X server while a locker is away.
 * OpenScreenCover makes a black override-redirect window the size of the screen. KeepScreenCover
 * later finds and undoes other clients' changes to that window (parent, geometry, shape, mapping),
 * or makes a new one if it is gone. PlaceScreenCoverUnder restacks the cover just below the
 * top-level ancestor of a given window. CatchFreeInput sets passive grabs on the root for every
 * keycode and button, and ViewableWindowOfProcess finds a process's window by asking the server
 * who made it. Most calls run with an XErrorTrap in place, and CatchFreeInput reads that trap's
 * failures.
 */
#include "platform/desktop/screen_cover.h"

#include "platform/desktop/x_error_trap.h"

#include <algorithm>
#include <optional>
#include <vector>
// The X headers define macros such as None and Bool.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/shape.h>

namespace platform {

namespace {

// False also when the attributes cannot be read, as for a window already gone. Only IsViewable
// counts, so a mapped window inside an unmapped parent (IsUnviewable) is left out.
bool Viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The process of the client that made window, as the server knows it from its connection; -1 for
// a client it cannot tell (not on this machine), nothing without the extension that tells it.
std::optional<pid_t> CreatorPid(Display* display, Window window) {
    int event = 0, error = 0;
    // Without the X-Resource extension the result is nullopt, and the caller falls back to the
    // window's property.
    if (!XResQueryExtension(display, &event, &error)) return std::nullopt;
    XResClientIdSpec asked{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    pid_t pid = -1;
    // One spec asks for the PID of the client that owns window. If several PID values come back,
    // the last one wins. If the query fails or returns none, pid stays -1 and is still returned as
    // a value, not nullopt.
    if (XResQueryClientIds(display, 1, &asked, &count, &values) == Success) {
        for (long i = 0; i < count; ++i)
            if (XResGetClientIdType(&values[i]) == XRES_CLIENT_ID_PID) pid = XResGetClientPid(&values[i]);
        XResClientIdsDestroy(count, values);
    }
    return pid;
}

// The server says pid made the window; only where it cannot tell, the window's own property says
// so, which any program may set on a window or take away.
bool OfProcess(Display* display, Window window, pid_t pid) {
    // Any value from the server decides, -1 included, and -1 never equals a real pid. Only nullopt
    // lets the property decide.
    if (const std::optional<pid_t> creator = CreatorPid(display, window)) return *creator == pid;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    // Reads at most one 32-bit CARDINAL. Xlib returns 32-bit items as longs, which is why the data
    // is read as unsigned long.
    const bool found = XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                                          &after, &data) == Success &&
                       data && format == 32 && count == 1 && *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid);
    if (data) XFree(data);
    return found;
}

// The window of pid at or below window, down to a window manager's frame's client.
Window FindOfProcess(Display* display, Window window, pid_t pid, int depth) {
    // Depth-first search: the window itself, then each child from lowest to highest, one level
    // less deep each time. The first match stops the loop. Called with depth 2 from a top-level
    // window, it reaches a frame's client and that client's children.
    if (OfProcess(display, window, pid)) return window;
    if (depth == 0) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count))
        for (unsigned int i = 0; i < count && !found; ++i) found = FindOfProcess(display, children[i], pid, depth - 1);
    if (children) XFree(children);
    return found;
}

// Eight modifier bits give 2^8 = 256 masks, from 0 to 255. Grabbing them one by one lets the
// combinations another client holds fail while the rest still succeed.
constexpr unsigned int kModifierCombinations = 256;  // Shift, Lock, Control, Mod1 to Mod5

}  // namespace

std::uint64_t OpenScreenCover(Display* display) {
    const XErrorTrap trap(display);
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    // Override-redirect keeps a window manager from framing or moving the cover, so it stays at
    // 0,0 with the display's size and no border.
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, screen);
    const Window cover = XCreateWindow(display, RootWindow(display, screen), 0, 0,
                                       static_cast<unsigned int>(DisplayWidth(display, screen)),
                                       static_cast<unsigned int>(DisplayHeight(display, screen)), 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    // Its shape's changes come on no other event.
    int shapeEvents = 0, shapeErrors = 0;
    // Selecting shape events makes the connection hear of another client reshaping the cover.
    if (XShapeQueryExtension(display, &shapeEvents, &shapeErrors)) XShapeSelectInput(display, cover, ShapeNotifyMask);
    // XMapRaised maps the cover at the top of the stack. XFlush sends the queued requests now
    // instead of at the next read.
    XMapRaised(display, cover);
    XFlush(display);
    return cover;
}

void RaiseScreenCover(Display* display, std::uint64_t cover) {
    if (cover == 0) return;
    const XErrorTrap trap(display);
    XRaiseWindow(display, cover);
}

KeptCover KeepScreenCover(Display* display, std::uint64_t cover) {
    if (cover == 0) return {};
    const XErrorTrap trap(display);
    const Window rootWindow = DefaultRootWindow(display);
    XWindowAttributes attributes, screen;
    // If the cover cannot be read, it has been destroyed, so a fresh one replaces it and is
    // reported as mended. If the root cannot be read, nothing is checked.
    if (!XGetWindowAttributes(display, cover, &attributes)) return {OpenScreenCover(display), true};
    if (!XGetWindowAttributes(display, rootWindow, &screen)) return {cover, false};
    bool mended = false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // The cover was reparented into some other window, so it is moved back under the root at 0,0
    // and raised.
    if (XQueryTree(display, cover, &root, &parent, &children, &count) && parent != rootWindow) {
        XReparentWindow(display, cover, rootWindow, 0, 0);
        XRaiseWindow(display, cover);
        mended = true;
    }
    if (children) XFree(children);
    // The cover is compared with the root's current size, so a screen resize is also mended here.
    if (attributes.x != 0 || attributes.y != 0 || attributes.width != screen.width || attributes.height != screen.height ||
        attributes.border_width != 0) {
        XWindowChanges full{};
        full.width = screen.width;
        full.height = screen.height;
        // x, y and border_width stay zero from the value-initialized struct.
        XConfigureWindow(display, cover, CWX | CWY | CWWidth | CWHeight | CWBorderWidth, &full);
        mended = true;
    }
    int shapeEvents = 0, shapeErrors = 0;
    if (XShapeQueryExtension(display, &shapeEvents, &shapeErrors)) {
        Bool boundingShaped = False, clipShaped = False;
        int x = 0, y = 0, clipX = 0, clipY = 0;
        unsigned int width = 0, height = 0, clipWidth = 0, clipHeight = 0;
        XShapeQueryExtents(display, cover, &boundingShaped, &x, &y, &width, &height, &clipShaped, &clipX, &clipY,
                           &clipWidth, &clipHeight);
        // Each shape that is set, bounding or clip, is replaced by a None mask. This removes the
        // shape and leaves the window a plain rectangle.
        for (const auto& [shaped, kind] : {std::pair{boundingShaped, ShapeBounding}, std::pair{clipShaped, ShapeClip}})
            if (shaped) {
                XShapeCombineMask(display, cover, kind, 0, 0, None, ShapeSet);
                mended = true;
            }
    }
    // The cover is mapped again after any repair and whenever it was unmapped. Mapping a window
    // that is already mapped changes nothing.
    if (mended || attributes.map_state == IsUnmapped) {
        XMapWindow(display, cover);
        mended = true;
    }
    if (mended) XFlush(display);
    return {cover, mended};
}

void PlaceScreenCoverUnder(Display* display, std::uint64_t cover, std::uint64_t window) {
    if (cover == 0 || window == 0) return;
    const XErrorTrap trap(display);
    const Window rootWindow = DefaultRootWindow(display);
    Window top = window;
    // Climbs at most 16 levels to the ancestor directly under the root, so the cover goes under a
    // window manager's frame rather than under the client inside it. If a query fails, for example
    // because window is gone, nothing is restacked.
    for (int depth = 0; depth < 16; ++depth) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, top, &root, &parent, &children, &count)) return;
        if (children) XFree(children);
        if (parent == rootWindow) break;
        top = parent;
    }
    // Each restacking is told to every program that watches: only a needed one is made.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    bool placed = false;
    // The root's children come lowest first, so "cover just below top" means cover at i and top at
    // i+1. For example, with children {a, cover, top, b}, the match is at i = 1 and no request is
    // sent.
    if (XQueryTree(display, rootWindow, &root, &parent, &children, &count))
        for (unsigned int i = 0; i + 1 < count; ++i) placed = placed || (children[i] == cover && children[i + 1] == top);
    if (children) XFree(children);
    if (placed) return;
    XWindowChanges below{};
    below.sibling = top;
    below.stack_mode = Below;
    // A Below stack mode with a sibling puts the cover directly beneath top, past anything that
    // lay between them.
    XConfigureWindow(display, cover, CWSibling | CWStackMode, &below);
}

void CloseScreenCover(Display* display, std::uint64_t cover) {
    if (cover == 0) return;
    const XErrorTrap trap(display);
    XDestroyWindow(display, cover);
}

bool CatchFreeInput(Display* display, bool catching) {
    const Window root = DefaultRootWindow(display);
    XErrorTrap trap(display);
    if (!catching) {
        // This releases every passive key and button grab this client holds on the root, not only
        // the ones made here.
        XUngrabKey(display, AnyKey, AnyModifier, root);
        XUngrabButton(display, AnyButton, AnyModifier, root);
        return true;
    }
    int lowest = 0, highest = 0;
    XDisplayKeycodes(display, &lowest, &highest);
    std::vector<std::pair<unsigned long, int>> asked;  // (serial, keycode)
    for (int key = lowest; key <= highest; ++key) {
        // NextRequest is the serial the following XGrabKey will carry, so a failure recorded by
        // the trap can be matched back to its keycode.
        asked.emplace_back(NextRequest(display), key);
        // With AnyModifier, the grab fails as a whole (BadAccess) if another client grabs any
        // combination of that key, and then none of the combinations are grabbed.
        XGrabKey(display, key, AnyModifier, root, False, GrabModeAsync, GrabModeAsync);
    }
    XGrabButton(display, AnyButton, AnyModifier, root, False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                GrabModeAsync, None, None);
    // Failures is read before the retry below, so only the first pass and the button grab decide
    // the result.
    const std::vector<unsigned long> failures = trap.Failures();
    // A window manager's own combinations of a key stay its own; the others of that key are caught.
    for (const auto& [serial, key] : asked)
        if (std::find(failures.begin(), failures.end(), serial) != failures.end())
            for (unsigned int modifiers = 0; modifiers < kModifierCombinations; ++modifiers)
                XGrabKey(display, key, modifiers, root, False, GrabModeAsync, GrabModeAsync);
    return failures.empty();
}

void WatchMappedWindows(Display* display, bool watching) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes)) return;
    constexpr long kChanges = SubstructureNotifyMask | StructureNotifyMask;
    // Adds to or removes from the mask this connection already has on the root, so its other
    // selections stay. StructureNotify brings the root's own configure events (its size).
    // SubstructureNotify brings its children's map, unmap, configure and destroy events.
    XSelectInput(display, root, watching ? attributes.your_event_mask | kChanges : attributes.your_event_mask & ~kChanges);
    XFlush(display);
}

std::uint64_t ViewableWindowOfProcess(Display* display, pid_t pid) {
    const XErrorTrap trap(display);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        for (unsigned int i = 0; i < count && !found; ++i)
            if (Viewable(display, children[i])) found = FindOfProcess(display, children[i], pid, 2);
    if (children) XFree(children);
    // The match itself must also be viewable, so a client unmapped inside a mapped frame gives 0.
    return found != 0 && Viewable(display, found) ? found : 0;
}

}  // namespace platform
