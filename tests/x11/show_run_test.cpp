// The engine's show on a real X server: pictures in order, and the end on input.
#include "platform/files/profile_file.h"
#include "platform/files/registry_store.h"
#include "platform/files/screen_saver_password.h"
#include "tests/support/engine_run.h"
#include "tests/support/temp_folder.h"

#include <QImage>
#include <gtest/gtest.h>
#include <vector>
// After the test framework: the X headers define macros such as None and Bool.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

using namespace std::chrono_literals;

constexpr QRgb kColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};

class ShowRun : public ::testing::Test {
protected:
    ShowRun() {
        // A busy server may refuse a connection for a moment.
        testsupport::WaitUntil([&] { return (display_ = XOpenDisplay(nullptr)) != nullptr; }, 10s);
        if (!display_) return;
        // Windows come and go while the test looks at them; a query of a gone one is no failure.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        width_ = DisplayWidth(display_, DefaultScreen(display_));
        height_ = DisplayHeight(display_, DefaultScreen(display_));
        for (int i = 0; i < 3; ++i) {
            QImage picture(width_, height_, QImage::Format_RGB32);
            picture.fill(kColours[i]);
            picture.save(QString::fromStdString(temp.File(std::string(1, char('a' + i)) + ".bmp")), "BMP");
        }
        const std::string settings = temp.File("windows/GLOWMAR.INI");
        temp.Write("windows/GLOWMAR.INI", "");
        for (const auto& [key, value] : {std::pair<const char*, std::string>{"ImgDir", temp.Path() + "/"},
                                         {"DelayOption", " 2"}, {"DelayFactor", " 1"}, {"Se000", "-1"}})
            platform::WriteProfileString("GLOWMAR", key, value, settings);
        unsetenv("QT_QPA_PLATFORM");
    }
    ~ShowRun() override {
        if (show_ && show_->Running()) show_->Terminate();
        if (display_) XCloseDisplay(display_);
    }

    QRgb CentreColour() const {
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), width_ / 2, height_ / 2, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 0;
        const QRgb colour = 0xFF000000 | (XGetPixel(image, 0, 0) & 0xFFFFFF);
        XDestroyImage(image);
        return colour;
    }

    void StartShow(const std::string& errorFile = {}) {
        show_ = testsupport::StartEngine({"/s"}, errorFile);
        ASSERT_TRUE(show_);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return CentreColour() == kColours[0]; }, 20s)) << "the first picture shows";
    }

    void PressKey(const char* keyName) {
        const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keyName));
        XTestFakeKeyEvent(display_, code, True, 0);
        XTestFakeKeyEvent(display_, code, False, 0);
        XFlush(display_);
    }

    void Type(const std::string& text) {
        for (char c : text) PressKey(std::string(1, c).c_str());
        PressKey("Return");
    }

    void MovePointer(int x, int y) {
        XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, 0);
        XFlush(display_);
    }

    // A mapped top-level window smaller than the screen: the password window.
    bool DialogShown() const {
        Window rootReturn, parent, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &rootReturn, &parent, &children, &count)) return false;
        bool shown = false;
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable &&
                attributes.width < width_ && attributes.width > 50)
                shown = true;
        }
        if (children) XFree(children);
        return shown;
    }

    // Keys are ignored for a while after a refused password: press until the window comes up.
    bool OpenPasswordWindow() {
        return testsupport::WaitUntil(
            [&] {
                if (DialogShown()) return true;
                PressKey("x");
                return testsupport::WaitUntil([&] { return DialogShown(); }, 300ms);
            },
            15s);
    }

    bool ShowEnds(std::chrono::milliseconds limit = 5s) {
        return testsupport::WaitUntil([&] { return !show_->Running(); }, limit);
    }

    testsupport::TempFolder temp;
    Display* display_ = nullptr;
    int width_ = 0, height_ = 0;
    std::optional<testsupport::RunningEngine> show_;
};

TEST_F(ShowRun, PicturesFollowInOrderFullScreenAndAKeyEndsTheShow) {
    ASSERT_NE(display_, nullptr);
    StartShow();
    std::vector<QRgb> seen{kColours[0]};
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            const QRgb colour = CentreColour();
            if (colour != seen.back() && colour != 0xFF000000) seen.push_back(colour);
            return seen.size() == 3;
        },
        20s));
    EXPECT_EQ(seen, (std::vector<QRgb>{kColours[0], kColours[1], kColours[2]}));
    PressKey("a");
    EXPECT_TRUE(ShowEnds());
}

TEST_F(ShowRun, AStillPointerKeepsTheShowAndTwoDifferentMovesEndIt) {
    ASSERT_NE(display_, nullptr);
    MovePointer(10, 10);
    StartShow();
    EXPECT_FALSE(ShowEnds(2500ms)) << "no input, no end, across a change of picture";
    // The toolkit merges moves that arrive together, so keep moving until two reach the show.
    int step = 0;
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        ++step;
        MovePointer(100 + 50 * (step % 4), 100 + 30 * (step % 3));
        return testsupport::WaitUntil([&] { return !show_->Running(); }, 100ms);
    }));
}

TEST_F(ShowRun, WithAPasswordRequiredOnlyTheRightOneEndsTheShow) {
    ASSERT_NE(display_, nullptr);
    ASSERT_TRUE(platform::StoreScreenSaverPassword("secret"));
    std::optional<platform::RegistryKey> desktop = platform::RegistryKey::Open("Control Panel\\Desktop");
    ASSERT_TRUE(desktop);
    ASSERT_TRUE(desktop->SetText("ScreenSaveUsePassword", "1"));
    StartShow();

    ASSERT_TRUE(OpenPasswordWindow());
    // A key typed before the window has the focus is lost, so each try is typed until it lands.
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            Type("wrong");
            return testsupport::WaitUntil([&] { return !DialogShown(); }, 1s);
        },
        20s));
    EXPECT_TRUE(show_->Running()) << "a wrong password keeps the show";
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
            if (!OpenPasswordWindow()) return false;
            Type("secret");
            return ShowEnds(3s);
        },
        30s));
}

// No stored password: no answer could be right, so none is asked.
TEST_F(ShowRun, WithAPasswordRequiredAndNoneStoredAKeyEndsTheShow) {
    ASSERT_NE(display_, nullptr);
    std::optional<platform::RegistryKey> desktop = platform::RegistryKey::Open("Control Panel\\Desktop");
    ASSERT_TRUE(desktop);
    ASSERT_TRUE(desktop->SetText("ScreenSaveUsePassword", "1"));
    StartShow();
    PressKey("a");
    EXPECT_TRUE(ShowEnds());
}

TEST_F(ShowRun, ADamagedRegistryStoreIsSaidOnceLocksNothingAndIsLeftAsItIs) {
    ASSERT_NE(display_, nullptr);
    const std::string damaged = "[Control Panel\\Desktop]\nScreenSaveUsePassword=1\nnot a value line\n";
    temp.Write("windows/registry.ini", damaged);
    StartShow(temp.File("errors.txt"));
    PressKey("a");
    EXPECT_TRUE(ShowEnds());
    EXPECT_EQ(temp.Read("errors.txt"),
              "glowmar: cannot read the desktop settings in " + temp.File("windows/registry.ini") + "; the file is left as it is\n");
    EXPECT_EQ(temp.Read("windows/registry.ini"), damaged);
}

}  // namespace
