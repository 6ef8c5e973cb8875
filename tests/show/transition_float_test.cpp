// Float, Multiple Float and Float - Fill: where the copies go, what they leave, how they start.
#include "platform/runtime/rounding.h"
#include "saver/show/transitions/float_transitions.h"
#include "saver/show/transitions/transitions.h"
#include "tests/show/animation_fixture.h"

#include <gtest/gtest.h>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using show::TestFloatOverlap;
using testsupport::BlackScreen;
using testsupport::DrawOver;
using testsupport::NewPicture;

// Joins gtest with the animation fixture, whose screen, scope, timers and scheduler the tests
// drive in 20 ms ticks.
class FloatTransitions : public ::testing::Test, protected testsupport::AnimationFixture {
protected:
    // Where copy k stands, in pixels.
    QPoint PlaceOf(std::size_t k) const {
        // Places are kept in twips, 15 to a pixel, and rounded to the nearest pixel: 1507 twips is
        // 100.47, so pixel 100.
        return {platform::NearestLong(state.Float.FloatX[k] / 15.0), platform::NearestLong(state.Float.FloatY[k] / 15.0)};
    }

    // The copy whose pixel (x, y) shows this colour stands at this place.
    static QPoint OriginOf(QRgb colour, int x, int y, QSize picture) {
        // NewPicture gives pixel index i the colour i + 1, so the alpha byte is masked off and 1
        // is subtracted. In a 50-wide picture the colour 108 is index 107, which is column 7 of
        // row 2, so a pixel at (57, 12) belongs to a copy at (50, 10).
        const int index = static_cast<int>((colour & 0xFFFFFF) - 1);
        return {x - index % picture.width(), y - index / picture.width()};
    }

    // Every pixel that is not black shows the new picture, drawn at one of the places.
    void ExpectOnlyCopiesAt(const std::set<std::pair<int, int>>& places, QSize picture) const {
        int stray = 0;
        // Neighbouring pixels mostly belong to one copy: its place is looked up once for them.
        std::optional<QPoint> lastOrigin;
        bool lastKnown = false;
        for (int y = 0; y < Screen().height(); ++y)
            for (int x = 0; x < Screen().width(); ++x) {
                const QRgb colour = Screen().pixel(x, y);
                // Black is the empty screen and NewPicture never yields black, so every other
                // pixel must belong to some copy.
                if (colour == show::kBlack) continue;
                const QPoint origin = OriginOf(colour, x, y, picture);
                // An empty optional differs from any point, so the first coloured pixel always has
                // its origin looked up.
                if (origin != lastOrigin) {
                    lastOrigin = origin;
                    lastKnown = places.contains({origin.x(), origin.y()});
                }
                stray += !lastKnown;
            }
        EXPECT_EQ(stray, 0) << "pixels of no copy";
    }
};

TEST_F(FloatTransitions, CopiesStayOnTheScreenShowTheNewPictureAndLeaveTrailsOnlyWhenFilling) {
    struct Case {
        std::int16_t type;
        QSize picture;  // as the loading fits it: half the screen for Float, a quarter for the others
    };
    const QSize screen(200, 150);
    const Case cases[] = {{9, {100, 75}}, {9, {37, 21}}, {15, {50, 37}}, {16, {50, 37}}};
    for (const Case& c : cases)
        for (const std::int16_t speed : {1, 10})
            for (const char* seed : {"a", "b", "c"}) {
                SCOPED_TRACE(testing::Message() << "type " << c.type << " speed " << speed << " seed " << seed);
                SetUpScreen(screen, c.picture, speed, seed);
                const QImage picture = NewPicture(c.picture.width(), c.picture.height());
                // TransitionIn must have finished by now while Timer4 stays enabled: the copies
                // move afterwards, as the scheduler runs.
                Start(show::TransitionIn(scope, c.type, "a.bmp"));
                ASSERT_TRUE(finished);
                EXPECT_FALSE(pictures.Picture2.Visible);
                ASSERT_TRUE(timers.Timer4.Enabled());
                const std::size_t count = static_cast<std::size_t>(state.FloatCount);
                // Only Float (type 9) uses a single copy; the other two types use two or three.
                ASSERT_EQ(count == 1, c.type == 9);
                ASSERT_TRUE(count >= 1 && count <= 3);

                std::set<std::pair<int, int>> everyPlace;
                for (int tick = 0; tick < 250; ++tick) {
                    const show::FloatFields before = state.Float;
                    scheduler.RunFor(20ms);
                    std::set<std::pair<int, int>> places;
                    for (std::size_t k = 0; k < count; ++k) {
                        const std::int32_t x = state.Float.FloatX[k], y = state.Float.FloatY[k];
                        // Positions are in twips and keep the whole picture on the screen: for a
                        // 100 x 75 picture, x stays within 0 to 1500.
                        ASSERT_TRUE(x >= 0 && x <= 15 * (screen.width() - c.picture.width())) << "tick " << tick << " x " << x;
                        ASSERT_TRUE(y >= 0 && y <= 15 * (screen.height() - c.picture.height())) << "tick " << tick << " y " << y;
                        if (c.type == 9) {
                            // Float moves a fixed distance at every tick, turns included: speed 1
                            // gives 74 and 51 twips, and speed 10 gives 20 and 15.
                            EXPECT_EQ(std::abs(x - before.FloatX[k]), 80 - 6 * speed);
                            EXPECT_EQ(std::abs(y - before.FloatY[k]), 55 - 4 * speed);
                        }
                        places.insert({PlaceOf(k).x(), PlaceOf(k).y()});
                    }
                    everyPlace.insert(places.begin(), places.end());
                    // Float erases where it was, so the screen is black apart from the one copy.
                    if (c.type == 9) {
                        QImage expected = BlackScreen(screen);
                        DrawOver(expected, picture, PlaceOf(0));
                        ASSERT_EQ(Screen(), expected) << "tick " << tick;
                    } else {
                        // The copy drawn last is whole; nothing else but copies shows.
                        EXPECT_EQ(Screen().copy(QRect(PlaceOf(count - 1), c.picture)), picture) << "tick " << tick;
                        // Fill (type 16) leaves trails, so a pixel may come from any place seen so
                        // far. Multiple Float (15) pixels come only from this tick's places.
                        ExpectOnlyCopiesAt(c.type == 16 ? everyPlace : places, c.picture);
                    }
                }
            }
}

TEST_F(FloatTransitions, FillKeepsTheEarlierPlacesUntilTheOutCall) {
    SetUpScreen({200, 150}, {50, 37});
    Start(show::TransitionIn(scope, 16, "a.bmp"));
    scheduler.RunFor(20ms);
    const QImage first = Screen();
    scheduler.RunFor(2s);
    int kept = 0, lost = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            // Only pixels drawn at the first tick are checked; any of them turning black would
            // mean a trail was erased.
            if (first.pixel(x, y) == show::kBlack) continue;
            (Screen().pixel(x, y) == show::kBlack ? lost : kept) += 1;
        }
    EXPECT_EQ(lost, 0) << "a trail was erased";
    EXPECT_GT(kept, 0);
}

TEST_F(FloatTransitions, PlacesAndDirectionsComeFromTheSaversGenerator) {
    const QSize screen(640, 480), picture(320, 240);
    for (const char* seed : {"a", "b", "c", "d"}) {
        SCOPED_TRACE(seed);
        SetUpScreen(screen, picture, 5, seed);
        saver::RandomState random = saver.random;
        // The draws come in this order: y first, then x, then the two directions, each a draw from
        // 1 to 100 where 50 or more means positive. At speed 5 the steps are 80 - 6 x 5 = 50 and
        // 55 - 4 x 5 = 35.
        const std::int32_t y = saver::RandomBetween(random, 0, 15 * (480 - 240));
        const std::int32_t x = saver::RandomBetween(random, 0, 15 * (640 - 320));
        const std::int32_t dx = saver::RandomBetween(random, 1, 100) >= 50 ? 50 : -50;
        const std::int32_t dy = saver::RandomBetween(random, 1, 100) >= 50 ? 35 : -35;
        Start(show::TransitionIn(scope, 9, "a.bmp"));
        EXPECT_EQ(state.Float.FloatX[0], x);
        EXPECT_EQ(state.Float.FloatY[0], y);
        EXPECT_EQ(state.Float.FloatDX[0], dx);
        EXPECT_EQ(state.Float.FloatDY[0], dy);
        // The copied generator must end where the real one did, so the transition drew exactly
        // these four values.
        EXPECT_EQ(saver.random.values, random.values) << "four draws, no more";
    }
}

TEST_F(FloatTransitions, MultipleCopiesArePlacedApartWhereThereIsRoom) {
    for (const char* seed : {"a", "b", "c", "d", "e", "f"}) {
        SCOPED_TRACE(seed);
        SetUpScreen({1024, 768}, {256, 192}, 5, seed);
        saver::RandomState random = saver.random;
        // The count is the first draw, 2 or 3, made before any place is chosen.
        const std::int16_t count = saver::RandomBetween(random, 2, 3);
        Start(show::TransitionIn(scope, 15, "a.bmp"));
        ASSERT_EQ(state.FloatCount, count);
        const show::FloatFields& f = state.Float;
        for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k)
            for (std::size_t m = k + 1; m < static_cast<std::size_t>(count); ++m)
                EXPECT_EQ(TestFloatOverlap(f.FloatX[k], f.FloatY[k], f.FloatX[m], f.FloatY[m], 256 * 15, 192 * 15), 0)
                    << k << " and " << m;
    }
}

TEST_F(FloatTransitions, CopiesThatOverlapAtAnEdgeStayOnTheForm) {
    // Two copies on top of each other at the left edge turn each other round at every tick;
    // the edge must still turn them back.
    SetUpScreen({200, 150}, {50, 37}, 1);
    Start(show::TransitionIn(scope, 15, "a.bmp"));
    show::FloatFields& f = state.Float;
    state.FloatCount = 2;
    // Both copies overlap, 10 twips from the left edge, with the speed-1 steps of 74 and 51 twips.
    for (std::size_t k = 0; k < 2; ++k) {
        f.FloatX[k] = 10;
        f.FloatY[k] = 1000 + 10 * static_cast<std::int32_t>(k);
        f.FloatDX[k] = 74;
        f.FloatDY[k] = 51;
    }
    for (int tick = 0; tick < 200; ++tick) {
        scheduler.RunFor(20ms);
        for (std::size_t k = 0; k < 2; ++k) {
            // The room is 15 x (200 - 50) = 2250 twips across and 15 x (150 - 37) = 1695 twips
            // down.
            ASSERT_TRUE(f.FloatX[k] >= 0 && f.FloatX[k] <= 15 * 150) << "tick " << tick << " x " << f.FloatX[k];
            ASSERT_TRUE(f.FloatY[k] >= 0 && f.FloatY[k] <= 15 * 113) << "tick " << tick << " y " << f.FloatY[k];
        }
    }
}

TEST_F(FloatTransitions, APictureAsLargeAsTheFormOrLargerFloatsInPlace) {
    // No room for a move either way: the copy must neither divide by an empty range when placed
    // nor drift off the form.
    for (const QSize picture : {QSize(120, 90), QSize(100, 80), QSize(96, 77)}) {
        SCOPED_TRACE(testing::Message() << picture.width() << " x " << picture.height());
        SetUpScreen({100, 80}, picture, 1);
        Start(show::TransitionIn(scope, 9, "a.bmp"));
        // A picture as large as the form or larger leaves no room, so the range is clamped to 0; a
        // 96 x 77 picture leaves 60 by 45 twips.
        const std::int32_t roomX = std::max(0, 15 * (100 - picture.width()));
        const std::int32_t roomY = std::max(0, 15 * (80 - picture.height()));
        EXPECT_TRUE(state.Float.FloatX[0] >= 0 && state.Float.FloatX[0] <= roomX);
        for (int tick = 0; tick < 100; ++tick) {
            scheduler.RunFor(20ms);
            const std::int32_t x = state.Float.FloatX[0], y = state.Float.FloatY[0];
            // Halving |2x - roomX| <= 148 keeps x within one 74-twip step of the middle of the
            // room, and y within 51. With no room, the copy may only swing one step either side of
            // 0.
            ASSERT_TRUE(std::abs(2 * x - roomX) <= 2 * 74 && std::abs(2 * y - roomY) <= 2 * 51)
                << "tick " << tick << " at " << x << ", " << y;
        }
    }
}

TEST_F(FloatTransitions, ACopyAtTheOriginNeverMoves) {
    SetUpScreen({200, 150}, {100, 75});
    Start(show::TransitionIn(scope, 9, "a.bmp"));
    // The place is set after the start, so the directions drawn at the start are kept and only the
    // position changes.
    state.Float.FloatX[0] = 0;
    state.Float.FloatY[0] = 0;
    scheduler.RunFor(2s);
    EXPECT_EQ(state.Float.FloatX[0], 0);
    EXPECT_EQ(state.Float.FloatY[0], 0);
}

// A corner lying on an edge counts as inside, so touching rectangles give a non-zero result and a
// gap of one twip gives 0.
TEST(FloatOverlap, FindsACornerOfOneRectangleInTheOther) {
    struct Case {
        std::int32_t x1, y1, x2, y2;
        std::int16_t result;
    };
    // 100 x 50 rectangles.
    const Case cases[] = {
        {0, 0, 0, 0, 3},        // the same place
        {100, 0, 0, 0, 3},      // touching on the right: the first's corner on the second's edge
        {0, 0, 100, 0, 1},      // the second exactly one width to the right
        {0, 0, 101, 0, 0},      // one twip apart
        {50, -30, 0, 0, 2},     // the first's bottom-left corner in the second
        {-50, 20, 0, 0, 4},     // the first's top-right corner in the second
        {0, 0, 0, 51, 0},
        {-100, -50, 0, 0, 1},   // corner on corner
    };
    for (const Case& c : cases)
        EXPECT_EQ(TestFloatOverlap(c.x1, c.y1, c.x2, c.y2, 100, 50), c.result)
            << c.x1 << ", " << c.y1 << " against " << c.x2 << ", " << c.y2;
}

}  // namespace
