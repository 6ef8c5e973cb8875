#include "saverlib/picture_fitting.h"

#include <array>
#include <gtest/gtest.h>
#include <ostream>

namespace saver {
void PrintTo(const FittedSize& size, std::ostream* out) { *out << size.width << " x " << size.height; }
}  // namespace saver

namespace {

using saver::FitToBox;
using saver::FitToScreen;
using saver::FittedSize;

struct BoxCase {
    std::int32_t boxW, boxH, w, h;
    FittedSize fitted;
};

TEST(FitToBox, ShrinksToTheLimitingSideAndNeverEnlarges) {
    const BoxCase cases[] = {
        {100, 100, 50, 40, {50, 40}},        // fits: unchanged
        {100, 100, 100, 100, {100, 100}},    // fits exactly
        {100, 100, 200, 100, {100, 50}},     // the width limits
        {100, 100, 100, 200, {50, 100}},     // the height limits
        {100, 100, 300, 300, {100, 100}},    // equal ratios take the width branch
        {100, 100, 3, 201, {1, 100}},        // nearest(1.49)
        {20, 20, 40, 5, {20, 2}},            // nearest(2.5): halves to even
        {28, 28, 56, 7, {28, 4}},            // nearest(3.5)
        {57600, 32400, 90000, 60000, {48600, 32400}},  // a 3840 x 2160 screen in twips
    };
    for (BoxCase c : cases) {
        SCOPED_TRACE(testing::Message() << c.boxW << "x" << c.boxH << " " << c.w << "x" << c.h);
        EXPECT_EQ(FitToBox(c.boxW, c.boxH, c.w, c.h), c.fitted);
    }
}

TEST(FitToBox, SidesOfZeroOrLessBecomeOneInTheCallersVariables) {
    std::int32_t boxW = 0, boxH = -5, w = 0, h = 50;
    EXPECT_EQ(FitToBox(boxW, boxH, w, h), (FittedSize{0, 1}));  // 1 x 50 into 1 x 1
    EXPECT_EQ(boxW, 1);
    EXPECT_EQ(boxH, 1);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 50);

    std::int32_t boxW2 = 100, boxH2 = 100, w2 = 0, h2 = 40;
    EXPECT_EQ(FitToBox(boxW2, boxH2, w2, h2), (FittedSize{1, 40}));
    EXPECT_EQ(w2, 1);

    std::int32_t boxW3 = 100, boxH3 = 100, w3 = 0, h3 = 0;  // an empty picture
    EXPECT_EQ(FitToBox(boxW3, boxH3, w3, h3), (FittedSize{1, 1}));
}

TEST(FitToScreen, FillsTheScreenOnTheLimitingSide) {
    struct Case {
        std::int32_t screenW, screenH, w, h;
        FittedSize fitted;
    };
    const Case cases[] = {
        {1024 * 15, 768 * 15, 400, 200, {15360, 7680}},   // the screen is narrower: its width
        {1024 * 15, 768 * 15, 100, 400, {2880, 11520}},   // the screen is wider: its height
        {1024 * 15, 768 * 15, 4, 3, {15360, 11520}},      // equal ratios take the width
        {1024 * 15, 768 * 15, 9000, 6000, {15360, 10240}},  // shrinks as well
        {3840 * 15, 2160 * 15, 200, 100, {57600, 28800}},   // more than 16 bits of twips
        {3840 * 15, 2160 * 15, 1, 3000, {11, 32400}},       // nearest(10.8)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH << " " << c.w << "x" << c.h);
        EXPECT_EQ(FitToScreen(c.screenW, c.screenH, c.w, c.h), c.fitted);
    }
}

TEST(FitToScreen, ASizeOrScreenWithoutAreaGivesNothing) {
    for (auto [screenW, screenH, w, h] : {std::array{15360, 11520, 0, 0}, std::array{15360, 11520, 0, 10},
                                          std::array{15360, 11520, 10, 0}, std::array{0, 0, 10, 10}})
        EXPECT_EQ(FitToScreen(screenW, screenH, w, h), (FittedSize{0, 0}));
}

}  // namespace
