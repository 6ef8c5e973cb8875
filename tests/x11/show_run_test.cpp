// The engine's show on a real X server: pictures in order, and the end on input.
#include "platform/files/registry_store.h"
#include "tests/x11/screen_session.h"

#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::kShowColours;

using ShowRun = testsupport::ScreenSession;

TEST_F(ShowRun, PicturesFollowInOrderFullScreenAndAKeyEndsTheShow) {
    ASSERT_NE(display_, nullptr);
    StartShow();
    std::vector<QRgb> seen{kShowColours[0]};
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            const QRgb colour = CentreColour();
            if (colour != seen.back() && colour != 0xFF000000) seen.push_back(colour);
            return seen.size() == 3;
        },
        20s));
    EXPECT_EQ(seen, (std::vector<QRgb>{kShowColours[0], kShowColours[1], kShowColours[2]}));
    PressKey("a");
    EXPECT_TRUE(ShowEnds());
}

TEST_F(ShowRun, AStillPointerKeepsTheShowAndTwoDifferentMovesEndIt) {
    ASSERT_NE(display_, nullptr);
    MovePointer(10, 10);
    StartShow();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return CentreColour() == kShowColours[1]; }, 20s))
        << "the second picture follows the first";
    EXPECT_TRUE(show_->Running()) << "no input, no end, across a change of picture";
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
    RequirePassword("secret");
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
