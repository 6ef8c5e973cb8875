// Runs under an X server of 8 bits per pixel (ctest starts one with xvfb-run); elsewhere it is skipped.
#include "tests/support/engine_run.h"
#include "tests/support/screenshot.h"
#include "tests/support/temp_folder.h"

#include <QImage>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
// After the test framework and Qt: the X headers define macros such as None and Bool.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;

// Looks only at the root's direct children and returns the first one that has this exact name and
// is viewable. It returns 0 if there is none or the tree query fails, so a window reparented below
// a frame is not found.
Window MappedWindowTitled(Display* display, const char* title) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name && std::string(name) == title &&
            XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            found = children[i];
        // The name is freed whether or not it matched, and XFree is skipped when XFetchName gave
        // nothing.
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

// The window's pixels through the screen's palette.
QImage Picture(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return {};
    // XGetImage fails on a window that is not viewable; with errors ignored, that shows up here as
    // a null image.
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height),
                              AllPlanes, ZPixmap);
    if (!image) return {};
    QImage picture(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            XColor colour{};
            // On an 8-bit display each pixel is a palette index, not a colour.
            colour.pixel = XGetPixel(image, x, y);
            XQueryColor(display, attributes.colormap, &colour);
            // XQueryColor gives 16-bit channels, and the shift keeps the high byte, so 0xFFFF
            // becomes 0xFF. This costs one server round trip per pixel.
            picture.setPixel(x, y, qRgb(colour.red >> 8, colour.green >> 8, colour.blue >> 8));
        }
    XDestroyImage(image);
    return picture;
}

// A freshly mapped window filled only with its background has one colour, so two or more means
// something was drawn on it.
bool IsDrawn(const QImage& picture) {
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
    return colours.size() >= 2;
}

TEST(FewColours, AnEightBitDisplayIsToldInADrawnMessageAndOnceOnStandardErrorThenTheEngineEnds) {
    Display* display = nullptr;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return (display = XOpenDisplay(nullptr)) != nullptr; })) << "no X display";
    // Ignoring errors lets requests on a window that goes away between the search and the capture
    // just fail, instead of Xlib's default handler ending the test process.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // Any depth below 15, not only 8, lets the test run.
    if (DefaultDepth(display, DefaultScreen(display)) >= 15) {
        XCloseDisplay(display);
        GTEST_SKIP() << "needs a display of 8 bits per pixel";
    }
    testsupport::TempFolder temp;
    // The engine then picks Qt's default platform instead of one inherited from the environment.
    unsetenv("QT_QPA_PLATFORM");
    const std::string errors = temp.File("errors.txt");
    std::optional<testsupport::RunningEngine> engine = testsupport::StartEngine({"/c"}, errors);
    ASSERT_TRUE(engine);

    Window message = 0;
    QImage picture;
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        message = MappedWindowTitled(display, "glowmar");
        // The picture keeps the last capture, so the screenshot shows the drawn message.
        return message && IsDrawn(picture = Picture(display, message));
    }, 20s));
    ASSERT_NE(message, 0u);
    EXPECT_TRUE(test_support::SaveScreenshot(picture, "few_colours"));

    // A WM_DELETE_WINDOW client message asks the window to close the way a window manager's close
    // button does, and needs no window manager.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = message;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, message, False, NoEventMask, &close);
    XFlush(display);
    int status = -1;
    ASSERT_TRUE(testsupport::WaitForEnd(*engine, 20s, status));
    EXPECT_EQ(status, 1);
    std::ifstream file(errors);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The file must hold the message exactly once with its newline, so a repeated message fails
    // the test.
    EXPECT_EQ(text, "glowmar: The display shows 8 bits per pixel (256 colours), too few for these windows. "
                    "Set the display to 16 bits per pixel or more and start again.\n");
    XCloseDisplay(display);
}

}  // namespace
