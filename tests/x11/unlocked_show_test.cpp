// A show without a password: a message over it takes the keys and the show goes on.
#include "tests/support/screenshot.h"
#include "tests/x11/screen_lock_fixture.h"

namespace {

using namespace std::chrono_literals;
using testsupport::DamagedClip;
using testsupport::kShowColours;
using testsupport::WaitUntil;

using UnlockedShow = testsupport::ScreenSession;

// Without a password: the damaged clip's message stands over the show and takes the keys, and
// the show goes on with the next picture.
TEST_F(UnlockedShow, ADamagedClipIsSaidOnceOverTheShowAndTheNextPictureFollows) {
    ASSERT_NE(display_, nullptr);
    DamagedClip(temp.File("0.avi"));
    StartShowOnly();
    ASSERT_TRUE(WaitUntil([&] { return DialogShown(); }, 20s)) << "the message";
    EXPECT_EQ(TopWindow(), TopOf(SmallWindow())) << "over the show";
    test_support::SaveScreenshot(Screen(), "damaged_clip_message");
    PressKey("Return");
    EXPECT_TRUE(WaitUntil([&] { return CentreColour() == kShowColours[0]; }, 10s)) << "the next picture";
    EXPECT_FALSE(DialogShown()) << "said once";
    EXPECT_TRUE(show_->Running());
}

}  // namespace
