// Runs under a real X server (ctest starts it with xvfb-run).
#include "tests/support/engine_run.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
// After the test framework: the X headers define macros such as None and Bool.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;

struct Display_ {
    Display* display = nullptr;
    Display_() {
        // A busy server may refuse a connection for a moment.
        testsupport::WaitUntil([&] { return (display = XOpenDisplay(nullptr)) != nullptr; }, std::chrono::seconds(10));
        // Windows come and go while the test looks at them; a query of a gone one is no failure.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~Display_() {
        if (display) XCloseDisplay(display);
    }
};

// The mapped top-level windows that cover the whole screen.
int CoveringWindows(Display* display) {
    const Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    Window rootReturn, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return 0;
    int covering = 0;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            attributes.x <= 0 && attributes.y <= 0 && attributes.x + attributes.width >= width &&
            attributes.y + attributes.height >= height)
            ++covering;
    }
    if (children) XFree(children);
    return covering;
}

bool ScreenIsAllBlack(Display* display) {
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return false;
    bool black = true;
    for (int y = 0; y < height && black; ++y)
        for (int x = 0; x < width && black; ++x) black = (XGetPixel(image, x, y) & 0xFFFFFF) == 0;
    XDestroyImage(image);
    return black;
}

TEST(ShowWindow, CoversTheScreenInBlackAndASecondShowEndsAtOnce) {
    Display_ x;
    ASSERT_NE(x.display, nullptr) << "no X display";
    testsupport::TempFolder temp;
    // A black picture in the fresh settings' picture folder: with none there, the show would soon
    // lay its message over the black.
    const int width = DisplayWidth(x.display, DefaultScreen(x.display));
    const int height = DisplayHeight(x.display, DefaultScreen(x.display));
    std::filesystem::create_directories(temp.WindowsFolder());
    testsupport::SavePicture(temp, "windows/black.bmp", testsupport::FilledPicture(width, height, 0xFF000000), "BMP");
    unsetenv("QT_QPA_PLATFORM");
    ASSERT_FALSE(ScreenIsAllBlack(x.display)) << "the bare screen must differ from the show";

    std::optional<testsupport::RunningEngine> show = testsupport::StartEngine({"/s"});
    ASSERT_TRUE(show);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return CoveringWindows(x.display) == 1 && ScreenIsAllBlack(x.display); }, 20s));
    EXPECT_EQ(CoveringWindows(x.display), 1);

    EXPECT_EQ(testsupport::RunEngine({"/s"}, 10s), 0);
    EXPECT_EQ(CoveringWindows(x.display), 1) << "the second engine showed no window";
    EXPECT_TRUE(show->Running());
    show->Terminate();
}

}  // namespace
