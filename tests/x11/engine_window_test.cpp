// The engine's modes that open a window, run as the system runs them on a real X server: the
// window each opens, which keeps the engine running until it is ended from outside.
#include "tests/support/engine_run.h"
#include "tests/support/temp_folder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
// After the test framework: the X headers define macros such as None and Bool.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class EngineWindow : public ::testing::Test {
protected:
    EngineWindow() {
        // A busy server may refuse a connection for a moment.
        testsupport::WaitUntil([&] { return (display_ = XOpenDisplay(nullptr)) != nullptr; }, 10s);
        // Windows come and go while the test looks at them; a query of a gone one is no failure.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        unsetenv("QT_QPA_PLATFORM");
    }
    ~EngineWindow() override {
        if (display_) XCloseDisplay(display_);
    }

    // A viewable top-level window of this title, narrower than the screen when asked.
    bool Shown(const std::string& title, bool narrowerThanScreen) const {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return false;
        bool found = false;
        for (unsigned int i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes;
            found = XFetchName(display_, children[i], &name) && name && title == name &&
                    XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable &&
                    (!narrowerThanScreen || attributes.width < WidthOfScreen(attributes.screen));
            if (name) XFree(name);
        }
        if (children) XFree(children);
        return found;
    }

    // The engine opens the window of this title (the show's message box narrower than its own
    // window of the same title) and stays with it until a termination request ends it.
    void ExpectWindowUntilEnded(const std::vector<std::string>& arguments, const std::string& title,
                                bool narrowerThanScreen = false) {
        ASSERT_NE(display_, nullptr) << "no X display";
        std::optional<testsupport::RunningEngine> engine = testsupport::StartEngine(arguments);
        ASSERT_TRUE(engine);
        // Not a measure of speed: only a bound on a fault.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return Shown(title, narrowerThanScreen) || !engine->Running(); }, 30s));
        EXPECT_TRUE(Shown(title, narrowerThanScreen)) << "the window \"" << title << "\"";
        EXPECT_TRUE(engine->Running()) << "the window stays until it is closed";
        kill(engine->Pid(), SIGTERM);
        int status = -1;
        ASSERT_TRUE(testsupport::WaitForEnd(*engine, 10s, status));
        EXPECT_EQ(status, 0);
    }

    testsupport::TempFolder temp;
    Display* display_ = nullptr;
};

TEST_F(EngineWindow, ConfigurationKeepsTheSettingsDialogOpenAndEndedFromOutsideWritesNothing) {
    temp.Write("windows/GLOWMAR.INI", "[GLOWMAR]\nDelayOption= 9\n");
    const std::string before = temp.Read("windows/GLOWMAR.INI");
    ExpectWindowUntilEnded({"/c:1234"}, "Options");
    EXPECT_EQ(temp.Read("windows/GLOWMAR.INI"), before);
}

TEST_F(EngineWindow, WithAProjectorFileConfigurationIsTheAboutWindow) {
    temp.Write("windows/GLOWMAR.INI", "[GLOWMAR]\nFlashFileName=/opt/show/projector\n");
    ExpectWindowUntilEnded({"/c"}, "About");
}

// Files far beyond any settings file, record or store: refused, never read whole, and neither
// mode aborts or stops answering a termination request.
TEST_F(EngineWindow, HugeSettingsRecordsAndStoresAreRefusedAndNothingAborts) {
    // (The user record and the registry store, which say so in a window, have their own tests.)
    for (const char* name : {"windows/GLOWMAR.INI", "windows/scrsave.pwd"}) {
        temp.Write(name, "[GLOWMAR]\n");
        fs::resize_file(temp.File(name), 40ull << 30);
    }
    ExpectWindowUntilEnded({"/c"}, "Options");
    ExpectWindowUntilEnded({"/s"}, "glowmar", true);  // the show waits in its message box
    EXPECT_EQ(fs::file_size(temp.File("windows/GLOWMAR.INI")), 40ull << 30);
}

}  // namespace
