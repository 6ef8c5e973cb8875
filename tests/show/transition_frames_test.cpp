// What each type leaves in the frame, through the dispatch of the display step.
#include "platform/runtime/rounding.h"
#include "saver/show/transitions/transitions.h"
#include "tests/show/transition_fixture.h"
#include "tests/support/picture_fixtures.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {

using show::TransitionIn;
using show::TransitionOut;
using testsupport::NewPicture;
using testsupport::OldPicture;

// These are the types whose in-transition ends on the new picture. The sizes include odd, off-grid
// and tiny frames (7 x 3, 1 x 1) to exercise rounding and partial cells.
constexpr std::int16_t kWipeTypes[] = {1, 2, 4, 5, 6, 8, 11, 12};
constexpr std::int16_t kSpeeds[] = {1, 5, 10};
const QSize kSizes[] = {{800, 600}, {801, 601}, {800, 603}, {7, 3}, {1, 1}};

class TransitionFrames : public ::testing::Test, protected testsupport::TransitionFixture {};

// 8 types x 3 speeds x 5 sizes makes 120 runs, each traced by its case.
TEST_F(TransitionFrames, EveryInTransitionEndsWithTheNewPictureAndThenItsTexts) {
    for (const std::int16_t type : kWipeTypes)
        for (const std::int16_t speed : kSpeeds)
            for (const QSize size : kSizes) {
                SCOPED_TRACE(testing::Message() << "type " << type << " speed " << speed << " size " << size.width()
                                                << " x " << size.height());
                const QImage picture = NewPicture(size.width(), size.height());
                SetUpFrame(size.width(), size.height(), speed);
                // Picture2's visibility, AutoRedraw and retakePointer are reset to values the
                // transition must change, so the checks afterwards prove the transition set them.
                pictures.Picture2.Visible = false;
                pictures.Picture2.AutoRedraw = false;
                retakePointer = 0;
                std::vector<std::string> texts;
                // The text callback checks that the whole picture is already in the frame, so the
                // texts are drawn only after the last step.
                scope.drawImageTexts = [&](const std::string& name) {
                    texts.push_back(name);
                    EXPECT_EQ(Frame(), picture) << "texts go over the whole picture";
                };
                RunToEnd(TransitionIn(scope, type, "photo.jpg"));
                EXPECT_EQ(Frame(), picture);
                EXPECT_TRUE(pictures.Picture2.Visible);
                EXPECT_EQ(pictures.Picture2.AutoRedraw, type == 1) << "only Plain switches to retained drawing";
                EXPECT_EQ(retakePointer, type == 4 || type == 5 ? -1 : 0) << "Blinds retake the pointer";
                EXPECT_EQ(texts, std::vector<std::string>{"photo.jpg"});
            }
}

TEST_F(TransitionFrames, ATypeNotBuiltYetIsShownPlain) {
    // Every type is built: only numbers outside the table are left to show Plain.
    for (const std::int16_t type : {0, 26}) {
        SCOPED_TRACE(type);
        SetUpFrame(20, 10);
        pictures.Picture2.AutoRedraw = false;
        EXPECT_EQ(RunToEnd(TransitionIn(scope, type, "a.bmp")), std::chrono::milliseconds(0));
        EXPECT_EQ(Frame(), NewPicture(20, 10));
        EXPECT_TRUE(pictures.Picture2.AutoRedraw);
        RunToEnd(TransitionOut(scope, type));
        EXPECT_EQ(Frame(), testsupport::FilledPicture(20, 10, show::kBlack));
    }
}

// Stripes out has no touch-up: on lines fed from the near side the old picture stays beyond the
// last cell; on lines fed from the far side it stays before the first full one.
bool StripesOutKeepsOld(int along, int across, int extent, int passStep, int cellStep) {
    // Worked example: extent 800 with step 4 gives 200 passes. Near-side lines keep nothing (x >=
    // 800), and far-side lines keep x < 800 - 796 = 4. On 801 pixels the passes round to 200, so
    // near-side lines keep column 800 and far-side lines keep columns 0 to 4.
    const int passes = platform::NearestLong(static_cast<double>(extent) / passStep);
    // Lines are grouped in bands of cellStep; odd bands are fed from the far side.
    const bool farSideLine = (across / cellStep) % 2 == 1;
    return farSideLine ? along < extent - passStep * (passes - 1) : along >= passStep * passes;
}

TEST_F(TransitionFrames, OutTransitionsWipeToBlackWhereTheyReach) {
    struct Case {
        std::int16_t type;
        std::function<bool(int x, int y, QSize size)> keepsOld;
    };
    // Every type except the Stripes pair wipes every pixel to black.
    const auto nothing = [](int, int, QSize) { return false; };
    const Case cases[] = {
        {1, nothing},
        {2, nothing},
        {4, nothing},
        {5, nothing},
        {6, nothing},
        {8, nothing},
        {11, [](int x, int y, QSize size) { return StripesOutKeepsOld(x, y, size.width(), 4, 8); }},
        {12, [](int x, int y, QSize size) { return StripesOutKeepsOld(y, x, size.height(), 4, 8); }},
    };
    for (const Case& c : cases)
        for (const QSize size : kSizes) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << " size " << size.width() << " x " << size.height());
            SetUpFrame(size.width(), size.height());
            RunToEnd(TransitionOut(scope, c.type));
            const QImage old = OldPicture(size.width(), size.height());
            int wrong = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    wrong += Frame().pixel(x, y) != (c.keepsOld(x, y, size) ? old.pixel(x, y) : show::kBlack);
            EXPECT_EQ(wrong, 0);
        }
}

TEST_F(TransitionFrames, StripesOutLeavesTheOddLinesNearEdgeOnAnEvenGrid) {
    // 800 x 600: 4 columns at the left of the 37 odd rows inside the frame, 8 x 8 pixels at
    // the top of the 50 odd columns.
    SetUpFrame(800, 600);
    RunToEnd(TransitionOut(scope, 11));
    // Row 8 is in band 1, fed from the far side, so columns 0 to 3 keep the old picture (800 - 4 x
    // 199 = 4). Row 0 is in band 0 and is fully black.
    EXPECT_EQ(Frame().pixel(0, 8), OldPicture(800, 600).pixel(0, 8));
    EXPECT_EQ(Frame().pixel(4, 8), show::kBlack);
    EXPECT_EQ(Frame().pixel(0, 0), show::kBlack);
    SetUpFrame(800, 600);
    RunToEnd(TransitionOut(scope, 12));
    // Column 8 is in an odd band; 600 - 4 x 149 = 4, so rows 0 to 3 stay old and row 4 is black.
    EXPECT_EQ(Frame().pixel(8, 3), OldPicture(800, 600).pixel(8, 3));
    EXPECT_EQ(Frame().pixel(8, 4), show::kBlack);
}

}  // namespace
