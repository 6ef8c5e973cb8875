/*
 * Drives and watches a real X display for the engine's show tests. The fixture opens its own
 * connection, writes three full-screen pictures of one colour each plus a settings file into a
 * temp folder, and starts the engine with "/s". Tests then read root-window pixels, inject keys
 * and pointer events through XTest, and find windows among the root's children. Window lookups
 * combine ChildrenOf for the stacking list, Viewable for the on-screen check and ClientOf to step
 * from a frame down to a titled client. GrabbingClient uses a second connection on its own thread,
 * repeatedly grabbing and releasing the keyboard and pointer and counting successes in atomics
 * until Stop joins it.
 */
#include "tests/x11/screen_session.h"

#include "platform/files/profile_file.h"
#include "platform/files/registry_store.h"
#include "platform/files/screen_saver_password.h"
#include "tests/support/screenshot.h"

#include <vector>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace testsupport {

using namespace std::chrono_literals;

namespace {

Display* OpenDisplay() {
    XInitThreads();  // the grabbing client has a connection and a thread of its own
    Display* display = nullptr;
    // A busy server may refuse a connection for a moment.
    WaitUntil([&] { return (display = XOpenDisplay(nullptr)) != nullptr; }, 10s);
    // Still nullptr when the wait ran out, so every caller checks the result before using it.
    return display;
}

// XQueryTree lists children bottom to top in stacking order. A failed query gives an empty list
// and leaves the parent 0, which TopOf takes as having reached the top.
std::vector<Window> ChildrenOf(Display* display, Window window, Window* parentOut = nullptr) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) result.assign(children, children + count);
    if (parentOut) *parentOut = parent;
    // XQueryTree allocates the array, so it is freed once its entries are copied into the vector.
    if (children) XFree(children);
    return result;
}

// Mapped, drawn and on the screen: a window manager keeps windows of its own off it.
bool Viewable(Display* display, Window window, XWindowAttributes& attributes) {
    // InputOnly windows are dropped through c_class. For the bounds, a window at x = -800 with
    // width 800 gives x + width = 0, which is not above 0, so it counts as off the screen.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
           attributes.c_class == InputOutput && attributes.x + attributes.width > 0 && attributes.y + attributes.height > 0 &&
           attributes.x < WidthOfScreen(attributes.screen) && attributes.y < HeightOfScreen(attributes.screen);
}

// The window itself or the deepest first child of it that a window manager's frame holds: the
// one with a title.
Window ClientOf(Display* display, Window window) {
    // Follows the last child, the highest in stacking order, for at most four levels. When no
    // level has a name, the window reached last is returned.
    for (int depth = 0; depth < 4; ++depth) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            XFree(name);
            return window;
        }
        const std::vector<Window> children = ChildrenOf(display, window);
        if (children.empty()) return window;
        window = children.back();
    }
    return window;
}

}  // namespace

ScreenSession::ScreenSession() {
    display_ = OpenDisplay();
    if (!display_) return;
    // Windows come and go while the test looks at them; a query of a gone one is no failure.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    width_ = DisplayWidth(display_, DefaultScreen(display_));
    height_ = DisplayHeight(display_, DefaultScreen(display_));
    // With i = 1 this writes "b.bmp" filled with kShowColours[1], so the file names a, b, c sort
    // in red, green, blue order.
    for (int i = 0; i < 3; ++i) {
        QImage picture(width_, height_, QImage::Format_RGB32);
        picture.fill(kShowColours[i]);
        const std::string file = temp.File(std::string(1, char('a' + i)) + ".bmp");
        EXPECT_TRUE(picture.save(QString::fromStdString(file), "BMP")) << "the test cannot write " << file;
    }
    // Creates the settings file empty before Setting writes each key into it.
    temp.Write("windows/GLOWMAR.INI", "");
    for (const auto& [key, value] : {std::pair<const char*, std::string>{"ImgDir", temp.Path() + "/"},
                                     {"DelayOption", " 2"}, {"DelayFactor", " 1"}, {"Se000", "-1"}})
        Setting(key, value);
    // The engine started later inherits this environment, so it uses the platform plugin Qt picks
    // by default rather than an override.
    unsetenv("QT_QPA_PLATFORM");
}

ScreenSession::~ScreenSession() {
    // Ends only a show that still runs, so the next test starts on a bare screen.
    if (show_ && show_->Running()) show_->Terminate();
    if (display_) XCloseDisplay(display_);
}

void ScreenSession::Setting(const char* key, const std::string& value) const {
    platform::WriteProfileString("GLOWMAR", key, value, temp.File("windows/GLOWMAR.INI"));
}

void ScreenSession::RequirePassword(const std::string& password) const {
    // An ASSERT inside a helper returns only from the helper, so a test calling it goes on unless
    // it checks for a fatal failure.
    ASSERT_TRUE(platform::StoreScreenSaverPassword(password));
    std::optional<platform::RegistryKey> desktop = platform::RegistryKey::Open("Control Panel\\Desktop");
    ASSERT_TRUE(desktop);
    ASSERT_TRUE(desktop->SetText("ScreenSaveUsePassword", "1"));
}

void ScreenSession::StartShowOnly(const std::string& errorFile) {
    show_ = StartEngine({"/s"}, errorFile);
    ASSERT_TRUE(show_);
}

void ScreenSession::StartShow(const std::string& errorFile) {
    StartShowOnly(errorFile);
    // Only a cap: a loaded machine under a sanitizer may take long.
    const bool shown = WaitUntil([&] { return CentreColour() == kShowColours[0] || !show_->Running(); }, 60s) &&
                       CentreColour() == kShowColours[0];
    if (shown) return;
    test_support::SaveScreenshot(Screen(), "first_picture_missing");
    const bool runs = show_->Running();
    FAIL() << "the first picture does not show; the screen is in first_picture_missing.png; the show "
           << (runs ? std::string("runs") : "has ended with status " + std::to_string(show_->Wait()));
}

QRgb ScreenSession::CentreColour() const {
    // A single pixel at the centre of the screen: on a 1024×768 display this is (512, 384).
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), width_ / 2, height_ / 2, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    // Takes the pixel value as 24-bit RGB and adds full alpha to match the 0xFFRRGGBB form of
    // kShowColours. A failed read returns 0, which equals neither a show colour nor black
    // (0xFF000000).
    const QRgb colour = 0xFF000000 | (XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return colour;
}

QImage ScreenSession::Screen() const {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), 0, 0, width_, height_, AllPlanes, ZPixmap);
    if (!image) return {};
    QImage picture(width_, height_, QImage::Format_RGB32);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) picture.setPixel(x, y, 0xFF000000 | (XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return picture;
}

void ScreenSession::PressKey(const char* keyName) {
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keyName));
    // Press and release with no delay. The flush sends both at once instead of leaving them in
    // Xlib's buffer.
    XTestFakeKeyEvent(display_, code, True, 0);
    XTestFakeKeyEvent(display_, code, False, 0);
    XFlush(display_);
}

void ScreenSession::Type(const std::string& text) {
    for (char c : text) PressKey(std::string(1, c).c_str());
    // Return ends the entry after the typed characters.
    PressKey("Return");
}

void ScreenSession::MovePointer(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, 0);
    XFlush(display_);
}

void ScreenSession::Click(int x, int y) {
    MovePointer(x, y);
    // Button 1 is pressed and released at the position MovePointer just set.
    XTestFakeButtonEvent(display_, 1, True, 0);
    XTestFakeButtonEvent(display_, 1, False, 0);
    XFlush(display_);
}

Window ScreenSession::SmallWindow() const {
    for (const Window window : ChildrenOf(display_, DefaultRootWindow(display_))) {
        XWindowAttributes attributes;
        // Excludes full-width windows such as the show, windows of 50 pixels or less, and
        // override-redirect windows, which bypass the window manager. The first match in
        // bottom-to-top order wins.
        if (Viewable(display_, window, attributes) && attributes.width < width_ && attributes.width > 50 &&
            attributes.height > 50 && !attributes.override_redirect)
            return window;
    }
    return 0;
}

std::string ScreenSession::DialogTitle() const {
    const Window window = SmallWindow();
    char* name = nullptr;
    // The title is read from the client, because a frame around it may carry no name.
    if (window == 0 || !XFetchName(display_, ClientOf(display_, window), &name) || !name) return {};
    std::string title = name;
    XFree(name);
    return title;
}

Window ScreenSession::ShowWindow() const {
    for (const Window window : ChildrenOf(display_, DefaultRootWindow(display_))) {
        XWindowAttributes attributes;
        // Returns the client inside any frame, while Titled returns the top-level window itself.
        if (Viewable(display_, window, attributes) && attributes.width >= width_ && attributes.height >= height_)
            return ClientOf(display_, window);
    }
    return 0;
}

Window ScreenSession::Titled(const std::string& title) const {
    for (const Window window : ChildrenOf(display_, DefaultRootWindow(display_))) {
        XWindowAttributes attributes;
        char* name = nullptr;
        if (!Viewable(display_, window, attributes) || !XFetchName(display_, ClientOf(display_, window), &name) || !name) continue;
        const bool found = title == name;
        XFree(name);
        if (found) return window;
    }
    return 0;
}

Window ScreenSession::TopWindow() const {
    const std::vector<Window> stack = ChildrenOf(display_, DefaultRootWindow(display_));
    // Walks from the end because the last child lies highest.
    for (auto window = stack.rbegin(); window != stack.rend(); ++window) {
        XWindowAttributes attributes;
        if (Viewable(display_, *window, attributes)) return *window;
    }
    return 0;
}

Window ScreenSession::TopOf(Window window) const {
    const Window root = DefaultRootWindow(display_);
    // Climbs parents until the next one is the root. It stops at 16 levels, or when a failed query
    // leaves the parent 0.
    for (int depth = 0; depth < 16 && window != 0; ++depth) {
        Window parent = 0;
        ChildrenOf(display_, window, &parent);
        if (parent == root || parent == 0) return window;
        window = parent;
    }
    return window;
}

// Each round presses "x" only when no dialog is up, then allows 300 ms for one to appear,
// repeating for up to 15 s.
bool ScreenSession::OpenPasswordWindow() {
    return WaitUntil(
        [&] {
            if (DialogShown()) return true;
            PressKey("x");
            return WaitUntil([&] { return DialogShown(); }, 300ms);
        },
        15s);
}

bool ScreenSession::ShowEnds(std::chrono::milliseconds limit) {
    // Needs a show started beforehand, since show_ is dereferenced without a check.
    return WaitUntil([&] { return !show_->Running(); }, limit);
}

GrabbingClient::GrabbingClient() {
    thread_ = std::thread([this] {
        Display* display = OpenDisplay();
        // Without a display the thread ends at once and every count stays 0.
        if (!display) return;
        const Window root = DefaultRootWindow(display);
        while (!stop_) {
            ++tries_;
            // A grab succeeds only while no other client holds the keyboard, so keyboardGrabs_
            // counts the moments it was free.
            if (XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess) {
                ++keyboardGrabs_;
                XUngrabKeyboard(display, CurrentTime);
            }
            if (XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) ==
                GrabSuccess) {
                ++pointerGrabs_;
                XUngrabPointer(display, CurrentTime);
            }
            // Makes the server process the ungrabs before the next round tries again.
            XSync(display, False);
        }
        XCloseDisplay(display);
    });
}

GrabbingClient::~GrabbingClient() { Stop(); }

void GrabbingClient::Stop() {
    stop_ = true;
    // Joins only a joinable thread, so calling Stop and then the destructor is harmless.
    if (thread_.joinable()) thread_.join();
}

}  // namespace testsupport
