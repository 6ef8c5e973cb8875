/*
 * Fakes a user's input on the test's X server through the XTest extension. A window is found by
 * exact title among the root's viewable children. Clicks are placed at twip positions turned into
 * screen pixels, and keys are sent with any Shift, Alt or Control held. After each action, Settle
 * syncs with the server and pings every top-level window that supports _NET_WM_PING, twice, so the
 * next step starts only after the program has handled the input. The constructor opens the
 * display, swallows X errors and listens on the root, where ping replies arrive. Screenshot grabs
 * the root until two settled grabs match.
 */
#include "tests/wizard_x11/x11_driver.h"

#include "tests/support/engine_run.h"

#include <QImage>
#include <QString>
#include <chrono>
#include <algorithm>
#include <cstring>
// After everything else: the X headers define macros such as None and Bool.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace testsupport {

namespace {

using namespace std::chrono_literals;

// Integer division drops the remainder, so 3000 twips is 200 pixels and 3727 twips is 248.
constexpr int kTwipsPerPixel = 15;

// Maps characters whose keysym name differs from the character itself. Letters and digits pass
// through as one-character names, which XStringToKeysym accepts.
std::string KeyNameOf(char c) {
    switch (c) {
        case ' ': return "space";
        case '/': return "slash";
        case '.': return "period";
        case ':': return "colon";
        case '~': return "asciitilde";
        case '-': return "minus";
        case '_': return "underscore";
        case '&': return "ampersand";
        case ',': return "comma";
        case '=': return "equal";
        default: return std::string(1, c);
    }
}

// True when the window's WM_PROTOCOLS list holds the ping atom. A window without that property
// makes XGetWMProtocols fail, and it counts as not answering.
bool AnswersPings(Display* display, Window window, Atom ping) {
    Atom* protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(display, window, &protocols, &count)) return false;
    const bool answers = std::find(protocols, protocols + count, ping) != protocols + count;
    XFree(protocols);
    return answers;
}

}  // namespace

X11Driver::X11Driver() {
    // Retries for up to ten seconds. If no connection is made, display_ stays null, Connected
    // reports false and the destructor skips closing.
    WaitUntil([&] { return (display_ = XOpenDisplay(nullptr)) != nullptr; }, 10s);
    if (!display_) return;
    // A handler that returns zero swallows errors, so queries on windows that vanish mid-walk fail
    // quietly instead of ending the test process through Xlib's default handler.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // A program answers a ping to the root window, where those who watch it hear it.
    XSelectInput(display_, DefaultRootWindow(display_), StructureNotifyMask | SubstructureNotifyMask);
}

// Only viewable children of the root that list the ping protocol are returned, so the programs
// that can answer are the only ones waited on.
std::vector<unsigned long> X11Driver::PingedWindows() const {
    const Atom ping = XInternAtom(display_, "_NET_WM_PING", False);
    Window rootReturn, parent, *children = nullptr;
    unsigned int count = 0;
    std::vector<unsigned long> windows;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &rootReturn, &parent, &children, &count)) return windows;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable &&
            AnswersPings(display_, children[i], ping))
            windows.push_back(children[i]);
    }
    if (children) XFree(children);
    return windows;
}

bool X11Driver::Ping(unsigned long window) {
    const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display_, "_NET_WM_PING", False);
    // Each ping carries a new number in data.l[1], so a late reply to an earlier ping is not taken
    // for this one.
    const long mark = ++pings_;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = protocols;
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(ping);
    request.xclient.data.l[1] = mark;
    request.xclient.data.l[2] = static_cast<long>(window);
    // A window gone before the ping gets none; one that goes after it says so on the root window.
    XWindowAttributes attributes;
    // A window that is already gone returns false without sending, which spares a ten-second wait
    // for a reply that cannot come.
    if (!XGetWindowAttributes(display_, window, &attributes)) return false;
    XSendEvent(display_, window, False, NoEventMask, &request);
    XFlush(display_);
    bool answered = false;
    WaitUntil(
        [&] {
            // Events are taken off the queue until the matching reply arrives or the window is
            // destroyed, and all other events are dropped. On destruction answered is still false,
            // because a true value would already have ended the wait.
            while (XPending(display_)) {
                XEvent reply;
                XNextEvent(display_, &reply);
                if (reply.type == DestroyNotify && reply.xdestroywindow.window == window) return true;
                answered = reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                           reply.xclient.data.l[0] == static_cast<long>(ping) && reply.xclient.data.l[1] == mark;
                if (answered) return true;
            }
            return false;
        },
        10s);
    return answered;
}

// The program handles a ping after every event sent before it; the second ping comes after what
// handling those events started within the same turn of its event loop.
void X11Driver::Settle() {
    // XSync first, so the server has taken every faked event before the pings queue behind them.
    XSync(display_, False);
    for (int turn = 0; turn < 2; ++turn)
        for (const unsigned long window : PingedWindows()) Ping(window);
}

X11Driver::~X11Driver() {
    if (display_) XCloseDisplay(display_);
}

unsigned long X11Driver::FindWindow(const std::string& title) const {
    Window rootReturn, parent, *children = nullptr;
    unsigned int count = 0;
    // Only direct children of the root are searched. The first viewable one whose WM_NAME equals
    // the title is returned, and 0 means none was found.
    if (!XQueryTree(display_, DefaultRootWindow(display_), &rootReturn, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display_, children[i], &name) && name && title == name &&
            XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable)
            found = children[i];
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

bool X11Driver::WindowShown(const std::string& title) const { return FindWindow(title) != 0; }

bool X11Driver::WaitForWindow(const std::string& title) {
    // Settles even after a timeout, so the next input meets a program that has caught up. The
    // result is that of the earlier wait.
    const bool shown = WaitUntil([&] { return WindowShown(title); }, 20s);
    Settle();
    return shown;
}

bool X11Driver::WaitForWindowGone(const std::string& title) {
    // Returns without settling. The Click, Key or WaitForWindow that comes next settles after its
    // own action.
    return WaitUntil([&] { return !WindowShown(title); }, 20s);
}

void X11Driver::PointInto(const std::string& title) {
    const Window window = FindWindow(title);
    if (!window) return;
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, window, &attributes);
    int x = 0, y = 0;
    Window child;
    // A point 2 pixels in from the window's corner, turned into root coordinates because XTest
    // moves the pointer in screen coordinates.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 2, 2, &x, &y, &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, 0);
    XFlush(display_);
    Settle();
}

void X11Driver::Click(const std::string& title, int leftTwips, int topTwips) {
    const Window window = FindWindow(title);
    if (!window) return;
    int x = 0, y = 0;
    Window child;
    // Twips become pixels from the window's origin, then root coordinates. For example, 7177 by
    // 3727 twips is 478 by 248 pixels into the window.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), leftTwips / kTwipsPerPixel,
                          topTwips / kTwipsPerPixel, &x, &y, &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, 0);
    // Button 1 goes down and then up, a single left click. A delay of 0 makes XTest send each
    // event at once.
    XTestFakeButtonEvent(display_, 1, True, 0);
    XTestFakeButtonEvent(display_, 1, False, 0);
    XFlush(display_);
    Settle();
}

void X11Driver::Press(unsigned char code, bool down) { XTestFakeKeyEvent(display_, code, down ? True : False, 0); }

void X11Driver::Key(const char* keyName, bool alt, bool control) {
    SendKey(keyName, alt, control);
    Settle();
}

void X11Driver::SendKey(const char* keyName, bool alt, bool control) {
    const KeySym sym = XStringToKeysym(keyName);
    const KeyCode code = XKeysymToKeycode(display_, sym);
    // Shift is held when level 0 of the keycode carries a keysym other than the wanted one, as for
    // capital letters.
    const bool shift = XkbKeycodeToKeysym(display_, code, 0, 0) != sym;
    const KeyCode shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
    const KeyCode altCode = XKeysymToKeycode(display_, XK_Alt_L);
    const KeyCode controlCode = XKeysymToKeycode(display_, XK_Control_L);
    // Modifiers go down before the key and come up in reverse order, so the program sees the key
    // with all of them held.
    if (shift) Press(shiftCode, true);
    if (alt) Press(altCode, true);
    if (control) Press(controlCode, true);
    Press(code, true);
    Press(code, false);
    if (control) Press(controlCode, false);
    if (alt) Press(altCode, false);
    if (shift) Press(shiftCode, false);
    XFlush(display_);
}

void X11Driver::Type(std::string_view text) {
    // No Settle between keys. A single Settle after the last key waits until the program has
    // handled them all.
    for (char c : text) SendKey(KeyNameOf(c).c_str());
    Settle();
}

void X11Driver::Replace(const std::string& title, int leftTwips, int topTwips, std::string_view text) {
    Click(title, leftTwips, topTwips);
    // Control+A selects the box's whole text, so the typed text replaces it. An empty text is
    // removed with BackSpace, since typing nothing would leave the selection in place.
    Key("a", false, true);
    if (text.empty())
        Key("BackSpace");
    else
        Type(text);
}

void X11Driver::Screenshot(const std::string& path) {
    const Window root = DefaultRootWindow(display_);
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, root, &attributes);
    const auto grab = [&] {
        return XGetImage(display_, root, 0, 0, static_cast<unsigned>(attributes.width),
                         static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    };
    const auto same = [](const XImage* a, const XImage* b) {
        return a && b && a->bytes_per_line == b->bytes_per_line && a->height == b->height &&
               std::memcmp(a->data, b->data, static_cast<std::size_t>(a->bytes_per_line) * a->height) == 0;
    };
    // The screen once the program has painted: two grabs with the program settled between them
    // that show the same.
    Settle();
    XImage* image = grab();
    // Up to 20 more grabs. The loop stops once two grabs in a row match, or after the last try,
    // keeping the newest image either way.
    for (int tries = 0; image && tries < 20; ++tries) {
        Settle();
        XImage* next = grab();
        const bool still = same(image, next);
        XDestroyImage(image);
        image = next;
        if (still) break;
    }
    if (!image) return;
    QImage picture(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            picture.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xFF000000u);
    XDestroyImage(image);
    // Qt picks the format from the path's suffix, and a failed save is not reported.
    picture.save(QString::fromStdString(path));
}

}  // namespace testsupport
