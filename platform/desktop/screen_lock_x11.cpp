/*
 * X11 calls that a screen saver uses to hold the screen against other clients and keep its show
 * window whole. GrabScreenInput takes the core keyboard and pointer plus every other enabled
 * master or floating device on the root, and ReleaseScreenInput lets them go. WatchScreenWindows
 * selects root events and records extension event codes, which TellsKeyboardMappingChange later
 * uses to sort raw events. TakeShowWindowBack and CoverOtherWindows undo reparenting, foreign
 * children, shapes and windows stacked over the show, judging which client made a window by the
 * client bits of its id. ReadKeyboardMapping takes a snapshot of the key map so that
 * PutBackKeyboardMapping can restore it later.
 */
#include "platform/desktop/screen_lock_x11.h"

#include "platform/desktop/x_error_trap.h"

#include <algorithm>
// The X headers define macros such as None and Bool.
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/shape.h>

namespace platform {

namespace {

// The atom is both the message type that AskToShowOnEveryDesktop sends and the value
// WatchScreenWindows stores as everyDesktopRequest.
constexpr const char* kEveryDesktopRequest = "_NET_WM_DESKTOP";
// Only the property's presence as one CARDINAL counts. AskForScreenInput sets it and
// AsksForScreenInput reads it.
constexpr const char* kInputAskedMark = "SCREEN_SAVER_INPUT_ASKED";

// The windows directly under the root, lowest first.
std::vector<Window> Children(Display* display, Window window, Window* parentOut = nullptr) {
    // If the query fails, the result is empty and parentOut is left untouched. That is why callers
    // preset parent to 0 and read 0 as "gone".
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

// The X server gives each client a range of resource ids: a window's id says which program made it.
XID CreatorOf(Display* display, XID resource) { return resource & ~xcb_get_setup(XGetXCBConnection(display))->resource_id_mask; }

// The client that runs the window manager, by the window it names itself with; 0 when none does.
XID WindowManagerCreator(Display* display) {
    // The root's _NET_SUPPORTING_WM_CHECK property names a window of the window manager's, and the
    // client bits of that window's id identify the manager's connection.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XID creator = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1 && format == 32)
        creator = CreatorOf(display, *reinterpret_cast<Window*>(data));
    if (data) XFree(data);
    return creator;
}

// The devices besides the core pair that input can come through: other masters and floating
// devices. A disabled one sends nothing; enabling it changes the hierarchy.
template <typename Action>
void ForEachOtherInputDevice(Display* display, Action action) {
    int core = 0;
    // The client pointer is the core master pointer. Without it, no device is visited.
    if (!XIGetClientPointer(display, None, &core)) return;
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        const XIDeviceInfo& device = devices[i];
        const bool master = device.use == XIMasterKeyboard || device.use == XIMasterPointer;
        const bool floating = device.use == XIFloatingSlave;
        // Besides floating devices, a master counts only when it is neither the core pointer nor
        // attached to it. This leaves out the core keyboard, whose attachment is its paired master
        // pointer.
        if (device.enabled && ((master && device.deviceid != core && device.attachment != core) || floating)) action(device);
    }
    if (devices) XIFreeDeviceInfo(devices);
}

bool IsKeyboard(const XIDeviceInfo& device) {
    if (device.use == XIMasterKeyboard) return true;
    if (device.use == XIMasterPointer) return false;
    // A floating device counts as a keyboard when it has any key class, so a device with both keys
    // and buttons is treated as a keyboard.
    for (int i = 0; i < device.num_classes; ++i)
        if (device.classes[i]->type == XIKeyClass) return true;
    return false;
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
    // A window lying wholly outside the screen's rectangle does not cover. For example, x = -500
    // with width 500 gives x + width = 0, which counts as off the screen.
    if (attributes.x + attributes.width <= 0 || attributes.y + attributes.height <= 0 || attributes.x >= WidthOfScreen(screen) ||
        attributes.y >= HeightOfScreen(screen))
        return Covering::No;
    return attributes.override_redirect ? Covering::Unmanaged : Covering::Managed;
}

}  // namespace

std::uint64_t TopWindowOf(Display* display, std::uint64_t window) {
    const Window root = DefaultRootWindow(display);
    // Climbs at most 16 parents. It stops at the window under the root, or at a window whose query
    // fails (parent stays 0), and returns that window.
    for (int depth = 0; depth < 16; ++depth) {
        Window parent = 0;
        Children(display, window, &parent);
        if (parent == 0 || parent == root) return window;
        window = parent;
    }
    return window;
}

HeldInput GrabScreenInput(Display* display) {
    const Window root = DefaultRootWindow(display);
    // Owner events: what falls on the program's own windows is reported to them as usual.
    HeldInput held;
    // Each grab either succeeds at once or fails, with no retry here, when another client holds
    // it. The flags tell the caller which failed.
    held.keyboard = XGrabKeyboard(display, root, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    held.pointer = XGrabPointer(display, root, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                                GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    for (int event : {XI_KeyPress, XI_KeyRelease, XI_ButtonPress, XI_ButtonRelease, XI_Motion}) XISetMask(bits, event);
    ForEachOtherInputDevice(display, [&](const XIDeviceInfo& device) {
        XIEventMask mask{device.deviceid, static_cast<int>(sizeof bits), bits};
        const bool grabbed =
            XIGrabDevice(display, device.deviceid, root, CurrentTime, None, XIGrabModeAsync, XIGrabModeAsync, True, &mask) == GrabSuccess;
        // Each extra device's result is folded into the keyboard or pointer flag, so one failed
        // device makes that flag false even when the core grab succeeded.
        bool& kind = IsKeyboard(device) ? held.keyboard : held.pointer;
        kind = kind && grabbed;
    });
    XFlush(display);
    return held;
}

void ReleaseScreenInput(Display* display) {
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    // Devices are listed afresh here, so the ones ungrabbed are those present now.
    ForEachOtherInputDevice(display, [&](const XIDeviceInfo& device) { XIUngrabDevice(display, device.deviceid, CurrentTime); });
    XFlush(display);
}

ScreenEvents WatchScreenWindows(Display* display) {
    ScreenEvents events;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes)) return events;
    // The focus changes of the root include another program's keyboard grab ending.
    XSelectInput(display, root, attributes.your_event_mask | SubstructureNotifyMask | FocusChangeMask);
    int event = 0, error = 0;
    // inputExtension receives XInput's major opcode, or -1 without XInput.
    if (XQueryExtension(display, "XInputExtension", &events.inputExtension, &event, &error)) {
        // Added to what the toolkit selects on the root for all devices, which it keeps.
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        int count = 0;
        // XISelectEvents replaces the whole all-devices mask, so the current one is read first and
        // the hierarchy bit is added to it.
        if (XIEventMask* selected = XIGetSelectedEvents(display, root, &count)) {
            for (int i = 0; i < count; ++i)
                if (selected[i].deviceid == XIAllDevices)
                    std::copy_n(selected[i].mask, std::min<int>(selected[i].mask_len, sizeof bits), bits);
            XFree(selected);
        }
        XISetMask(bits, XI_HierarchyChanged);
        XIEventMask mask{XIAllDevices, static_cast<int>(sizeof bits), bits};
        XISelectEvents(display, root, &mask, 1);
    } else {
        events.inputExtension = -1;
    }
    // shapeNotify becomes the extension's event base plus ShapeNotify, which is the code the shape
    // events sent to this connection arrive with.
    if (XShapeQueryExtension(display, &event, &error)) events.shapeNotify = event + ShapeNotify;
    int opcode = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    // keyboardExtension is the XKB event base. All XKB events share this code and differ by their
    // second byte.
    if (XkbQueryExtension(display, &opcode, &event, &error, &major, &minor)) events.keyboardExtension = event;
    events.everyDesktopRequest = static_cast<std::uint32_t>(XInternAtom(display, kEveryDesktopRequest, False));
    XFlush(display);
    return events;
}

void WatchShowWindow(Display* display, std::uint64_t window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return;
    // SubstructureNotify on the show reports other clients creating, mapping or reparenting
    // windows inside it.
    XSelectInput(display, window, attributes.your_event_mask | SubstructureNotifyMask);
    int event = 0, error = 0;
    if (XShapeQueryExtension(display, &event, &error)) XShapeSelectInput(display, window, ShapeNotifyMask);
    XFlush(display);
}

bool TakeShowWindowBack(Display* display, std::uint64_t show) {
    const Window root = DefaultRootWindow(display);
    const XID own = CreatorOf(display, show);
    const XID manager = WindowManagerCreator(display);
    const auto ours = [&](Window window) {
        const XID creator = CreatorOf(display, window);
        // A window counts as ours when the show's client made it, or the window manager did once
        // one is known. With no manager, only the show's client counts.
        return creator == own || (manager != 0 && creator == manager);
    };
    bool undone = false;
    // From the show window up to the one under the root: its own and the window manager's frame.
    std::vector<Window> chain{show};
    // Walks up at most 16 levels. At the first parent made by another client, the show goes back
    // under the root at 0,0, and from then on only the show itself is checked.
    for (int depth = 0; depth < 16; ++depth) {
        Window parent = 0;
        Children(display, chain.back(), &parent);
        if (parent == 0 || parent == root) break;
        if (!ours(parent)) {
            XReparentWindow(display, show, root, 0, 0);
            chain.resize(1);
            undone = true;
            break;
        }
        chain.push_back(parent);
    }
    int event = 0, error = 0;
    const bool shapes = XShapeQueryExtension(display, &event, &error);
    for (const Window window : chain) {
        // Each window in the chain loses every child that neither its own client nor the window
        // manager made.
        for (const Window child : Children(display, window))
            if (!ours(child)) {
                XDestroyWindow(display, child);
                undone = true;
            }
        int boundingShaped = 0, clipShaped = 0, x = 0, y = 0;
        unsigned int width = 0, height = 0;
        // Only the two shaped flags are used. The extents go into scratch variables.
        if (!shapes || !XShapeQueryExtents(display, window, &boundingShaped, &x, &y, &width, &height, &clipShaped, &x, &y, &width,
                                           &height))
            continue;
        if (boundingShaped) XShapeCombineMask(display, window, ShapeBounding, 0, 0, None, ShapeSet);
        if (clipShaped) XShapeCombineMask(display, window, ShapeClip, 0, 0, None, ShapeSet);
        undone = undone || boundingShaped || clipShaped;
    }
    XFlush(display);
    return undone;
}

KeyboardMapping ReadKeyboardMapping(Display* display) {
    KeyboardMapping mapping;
    int last = 0;
    XDisplayKeycodes(display, &mapping.firstKey, &last);
    // symbols holds (last - first + 1) keys of symbolsPerKey entries each, one key after another.
    // If reading fails, a default mapping is returned.
    KeySym* symbols = XGetKeyboardMapping(display, static_cast<KeyCode>(mapping.firstKey), last - mapping.firstKey + 1,
                                          &mapping.symbolsPerKey);
    if (!symbols) return {};
    mapping.symbols.assign(symbols, symbols + static_cast<std::size_t>(last - mapping.firstKey + 1) * mapping.symbolsPerKey);
    XFree(symbols);
    return mapping;
}

namespace {

// The symbol in a key's column; the columns past a mapping's width hold none.
KeySym SymbolOf(const KeyboardMapping& mapping, std::size_t key, int column) {
    // Keys are stored one after another, so key 3 at width 4 starts at index 12.
    return column < mapping.symbolsPerKey ? mapping.symbols[key * mapping.symbolsPerKey + column] : NoSymbol;
}

// Another program may change the width too, which pads every key with no symbol.
bool SameKey(const KeyboardMapping& one, const KeyboardMapping& other, std::size_t key) {
    // Compares up to the wider of the two widths, so a key {a, b} at width 2 equals {a, b,
    // NoSymbol, NoSymbol} at width 4.
    for (int column = 0; column < std::max(one.symbolsPerKey, other.symbolsPerKey); ++column)
        if (SymbolOf(one, key, column) != SymbolOf(other, key, column)) return false;
    return true;
}

}  // namespace

bool PutBackKeyboardMapping(Display* display, const KeyboardMapping& mapping) {
    const KeyboardMapping now = ReadKeyboardMapping(display);
    // Refuses when either mapping has width 0 or the first keycode has moved, because the saved
    // keys would no longer line up.
    if (mapping.symbolsPerKey == 0 || now.symbolsPerKey == 0 || now.firstKey != mapping.firstKey) return false;
    const std::size_t keys = mapping.symbols.size() / mapping.symbolsPerKey;
    if (now.symbols.size() / now.symbolsPerKey != keys) return false;
    std::size_t from = 0, to = keys;
    while (from < to && SameKey(mapping, now, from)) ++from;
    while (to > from && SameKey(mapping, now, to - 1)) --to;
    // Nothing differs, so no request is sent.
    if (from == to) return false;
    // One request for the keys from the first changed one to the last.
    const int perKey = mapping.symbolsPerKey;
    std::vector<KeySym> symbols(mapping.symbols.begin() + static_cast<std::ptrdiff_t>(from * perKey),
                                mapping.symbols.begin() + static_cast<std::ptrdiff_t>(to * perKey));
    XChangeKeyboardMapping(display, mapping.firstKey + static_cast<int>(from), perKey, symbols.data(), static_cast<int>(to - from));
    XFlush(display);
    return true;
}

bool TellsKeyboardMappingChange(const ScreenEvents& events, const void* event) {
    const auto* bytes = static_cast<const unsigned char*>(event);
    // Bit 7 of the type marks an event delivered by SendEvent. Masking it treats sent events like
    // the server's own.
    const int kind = bytes[0] & 0x7F;
    // A core MappingNotify counts only when it reports the keyboard mapping, not the modifier or
    // pointer mapping.
    if (kind == MappingNotify) return reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request == MappingKeyboard;
    return events.keyboardExtension != -1 && kind == events.keyboardExtension &&
           (bytes[1] == XkbNewKeyboardNotify || bytes[1] == XkbMapNotify);
}

bool CoversScreen(Display* display, std::uint64_t window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    int x = 0, y = 0;
    Window child = 0;
    // The window's origin is translated to root coordinates, so a framed window is judged by where
    // it lies on the screen. For example, a 1940x1100 window at -10,-10 covers a 1920x1080 screen.
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) return false;
    return x <= 0 && y <= 0 && x + attributes.width >= WidthOfScreen(attributes.screen) &&
           y + attributes.height >= HeightOfScreen(attributes.screen);
}

bool WindowExists(Display* display, std::uint64_t window) {
    XWindowAttributes attributes;
    // Window 0 gives false without a request to the server.
    return window != 0 && XGetWindowAttributes(display, window, &attributes);
}

void MapWindowAgain(Display* display, std::uint64_t window) {
    XMapRaised(display, window);
    XFlush(display);
}

void UnmapOwnWindow(Display* display, std::uint64_t window) {
    XUnmapWindow(display, window);
    XFlush(display);
}

bool PlaceWindowAgain(Display* display, std::uint64_t window, int x, int y, int width, int height) {
    XWindowAttributes attributes;
    // Only a viewable window directly under the root is moved. A framed window's position would be
    // relative to its frame.
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    Window parent = 0;
    Children(display, window, &parent);
    if (parent != DefaultRootWindow(display)) return false;
    XMoveResizeWindow(display, window, x, y, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    XFlush(display);
    return true;
}

void GiveInputFocus(Display* display, std::uint64_t window) {
    // RevertToParent sends the focus to the window's parent if the window stops being viewable.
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
    // EWMH requests go to the root with both redirect and notify masks, which is where a window
    // manager listens. request.xclient.window names the window the request is about.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
}

// Both asked as a pager (source 2), whose requests count as the user's own wish.
void AskToKeepAbove(Display* display, std::uint64_t window) {
    const long above = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_ABOVE", False));
    // The data fields are the action, the first state, a second state (none here) and the source.
    AskWindowManager(display, window, "_NET_WM_STATE", {1 /* add */, above, 0, 2});
}

void AskForFullScreen(Display* display, std::uint64_t window) {
    const long fullScreen = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    const long above = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_ABOVE", False));
    // Both states go in one message, so the window manager applies them together.
    AskWindowManager(display, window, "_NET_WM_STATE", {1 /* add */, fullScreen, above, 2});
}

void AskForScreenInput(Display* display, std::uint64_t window) {
    const Atom mark = XInternAtom(display, kInputAskedMark, False);
    const unsigned char asked = 1;
    // Stores a single 8-bit CARDINAL, replacing any earlier value.
    XChangeProperty(display, window, mark, XA_CARDINAL, 8, PropModeReplace, &asked, 1);
    XFlush(display);
}

bool AsksForScreenInput(Display* display, std::uint64_t window) {
    const XErrorTrap trap(display);  // the window may go meanwhile
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    // Property changes are selected the first time a window is asked about, so a mark set later
    // reaches this connection as an event.
    if (!(attributes.your_event_mask & PropertyChangeMask))
        XSelectInput(display, window, attributes.your_event_mask | PropertyChangeMask);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display, window, XInternAtom(display, kInputAskedMark, False), 0, 1, False,
                                         XA_CARDINAL, &type, &format, &count, &after, &data) == Success;
    if (data) XFree(data);
    // Neither format nor value is checked: any single CARDINAL item counts as asking.
    return read && type == XA_CARDINAL && count == 1;
}

void AskToShowOnEveryDesktop(Display* display, std::uint64_t window) {
    // The second field, 2, gives the same pager source as the state requests.
    AskWindowManager(display, window, kEveryDesktopRequest, {0xFFFFFFFF /* all */, 2, 0, 0});
}

bool CoverOtherWindows(Display* display, std::uint64_t show, const std::vector<std::uint64_t>& own) {
    const std::vector<Window> stack = Children(display, DefaultRootWindow(display));
    const Window showTop = TopWindowOf(display, show);
    const auto showAt = std::find(stack.begin(), stack.end(), showTop);
    // If the show's top window is not a child of the root, there is no stacking to judge and
    // nothing is changed.
    if (showAt == stack.end()) return false;
    std::vector<std::pair<Window, Window>> ownTops;  // (top, window)
    for (std::uint64_t window : own) ownTops.emplace_back(TopWindowOf(display, window), window);
    bool covered = false, managedOver = false;
    // Only windows stacked above the show's top are examined, and the tops of the program's own
    // windows are skipped.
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
    // Managed windows are handled by raising the show itself. For a framed show, the window
    // manager receives this as a request.
    if (managedOver) XRaiseWindow(display, show);
    // The program's own windows stay over the show, in the order they lay.
    for (Window top : stack)
        for (const auto& [ownTop, window] : ownTops)
            if (ownTop == top) XRaiseWindow(display, window);
    XFlush(display);
    // True when any window of another program lay over the show, even when only unmanaged ones
    // were moved.
    return true;
}

}  // namespace platform
