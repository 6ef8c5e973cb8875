#include "platform/forms/picture_box.h"
#include "tests/support/picture_fixtures.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using platform::PictureBox;
using testsupport::FilledPicture;
using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;
using testsupport::NumberedPicture;

TEST(PictureBox, CopyRectCopiesOnlyWhatLiesInsideBothDrawings) {
    struct Case {
        int sourceX, sourceY, width, height, x, y;
    };
    const Case cases[] = {
        {1, 1, 3, 2, 4, 3},      // inside both
        {0, 0, 9, 7, 0, 0},      // the whole source
        {-2, 1, 5, 2, 0, 0},     // starts left of the source
        {3, 2, 6, 6, 1, 1},      // runs past the source's right and bottom
        {0, 0, 4, 4, -2, -1},    // starts above and left of the destination
        {0, 0, 9, 7, 6, 4},      // runs past the destination's right and bottom
        {0, 0, 5, 5, -800, 0},   // wholly outside the destination
        {20, 0, 5, 5, 0, 0},     // wholly outside the source
        {0, 0, 0, 3, 0, 0},      // no area
        {0, 0, 3, -2, 0, 0},
    };
    const QImage source = NumberedPicture(9, 7, 0xFF100000);
    const QImage before = NumberedPicture(8, 6, 0xFF800000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceX << ", " << c.sourceY << ", " << c.width << " x " << c.height
                                        << " to " << c.x << ", " << c.y);
        PictureBox from({.AutoSize = true});
        from.SetPicture(source);
        PictureBox to({.AutoSize = true});
        to.SetPicture(before);
        to.CopyRect(from, c.sourceX, c.sourceY, c.width, c.height, c.x, c.y);
        QImage expected = before;
        for (int y = c.y; y < c.y + c.height; ++y)
            for (int x = c.x; x < c.x + c.width; ++x) {
                const QPoint at(c.sourceX + x - c.x, c.sourceY + y - c.y);
                if (!expected.rect().contains(x, y) || !source.rect().contains(at)) continue;
                expected.setPixel(x, y, source.pixel(at));
            }
        EXPECT_EQ(to.Image(), expected);
        EXPECT_EQ(from.Image(), source);
        EXPECT_EQ(to.Picture(), before) << "the copy goes into the drawing, not the picture";
    }
}

TEST(PictureBox, CopyRectWithinOneBoxReadsTheDrawingAsItWasBefore) {
    PictureBox box({.AutoSize = true});
    box.SetPicture(NumberedPicture(6, 1, 0xFF000001));
    box.CopyRect(box, 0, 0, 4, 1, 2, 0);
    const QRgb row[] = {1, 2, 1, 2, 3, 4};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(box.Image().pixel(x, 0), 0xFF000000 | row[x]) << x;
}

// A band copied again, one row thicker each time, changes only its new row.
TEST(PictureBox, CopyRectReportsOnlyTheRowsItChanged) {
    PictureBox from({.AutoSize = true});
    from.SetPicture(NumberedPicture(5, 6, 0xFF000001));
    PictureBox to({.AutoSize = true});
    to.SetPicture(FilledPicture(5, 6, kRed));
    to.TakeChanged();
    struct Case {
        int y, height;
        QRegion changed;
    };
    const Case cases[] = {
        {1, 1, QRect(0, 1, 5, 1)},
        {1, 2, QRect(0, 2, 5, 1)},
        {1, 4, QRect(0, 3, 5, 2)},
        {1, 4, QRegion()},                       // nothing new
        {0, 6, QRegion(0, 0, 5, 1) + QRect(0, 5, 5, 1)},  // two runs of rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " + " << c.height);
        to.CopyRect(from, 0, c.y, 5, c.height, 0, c.y);
        EXPECT_EQ(to.TakeChanged(), c.changed);
    }
    EXPECT_EQ(to.Image(), from.Image());
    // A column band thickening: only its new column.
    to.SetPicture(FilledPicture(5, 6, kRed));
    to.CopyRect(from, 1, 0, 2, 6, 1, 0);
    to.TakeChanged();
    to.CopyRect(from, 1, 0, 3, 6, 1, 0);
    EXPECT_EQ(to.TakeChanged(), QRegion(3, 0, 1, 6));
    EXPECT_EQ(to.Image().copy(1, 0, 3, 6), from.Image().copy(1, 0, 3, 6));
}

// The copy as one pixel after another would make it: what lies inside both images.
void CopyPixelByPixel(QImage& to, const QImage& from, int sourceX, int sourceY, int width, int height, int x, int y) {
    const QImage read = from.copy();  // from may be to
    for (int dy = 0; dy < height; ++dy)
        for (int dx = 0; dx < width; ++dx)
            if (to.rect().contains(x + dx, y + dy) && read.rect().contains(sourceX + dx, sourceY + dy))
                to.setPixel(x + dx, y + dy, read.pixel(sourceX + dx, sourceY + dy));
}

// Narrow copies wait for the drawing to be looked at or painted. In any mix with wide copies,
// copies within the box, sources drawn on afterwards, clearing, looks and paints, the drawing, the
// changes reported and every paint are what copies made at once would give.
TEST(PictureBox, WaitingCopiesGiveWhatCopiesMadeAtOnceWould) {
    constexpr int kWidth = 40, kHeight = 30;
    const QPoint origin(5, 4);  // the box's place in the window
    PictureBox sources[2] = {PictureBox({.AutoSize = true}), PictureBox({.AutoSize = true})};
    sources[0].SetPicture(NumberedPicture(kWidth, kHeight, 0xFF100000));
    sources[1].SetPicture(NumberedPicture(kWidth + 6, kHeight - 4, 0xFF200000));
    PictureBox box({.AutoSize = true});
    box.SetPicture(FilledPicture(kWidth, kHeight, kRed));
    QImage expected = box.Image().copy();
    QImage shown = expected.copy();  // a window that shows only what was reported changed
    QImage window(kWidth + 10, kHeight + 10, QImage::Format_RGB32);
    std::mt19937 random(7);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // What waits goes straight to a paint of region; false when nothing waited there.
    const auto paintMatches = [&](const QRegion& region) {
        window.fill(kBlue);
        const QRegion direct = box.PaintWithoutLooking({&window, QPoint(0, 0)}, origin, region);
        EXPECT_TRUE((direct - region).isEmpty());
        for (const QRect& rect : direct)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    if (window.pixel(x, y) != expected.pixel(x - origin.x(), y - origin.y())) {
                        ADD_FAILURE() << "painted " << x << "," << y;
                        return false;
                    }
        return !direct.isEmpty();
    };
    int painted = 0;
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        const int what = between(0, 19);
        if (what < 14) {
            // Mostly columns of the whole height side by side, as slats widen, from two sources
            // at a few shifts; some wide, short or partly outside.
            PictureBox& from = what == 0 ? box : sources[what % 2];
            const bool whole = between(0, 1) == 0;
            const int width = what < 12 ? between(1, 2) : between(9, 14), height = whole ? kHeight : between(1, kHeight);
            const int sourceX = what < 12 ? between(-1, 14) : between(-2, kWidth), sourceY = whole ? 0 : between(-2, kHeight - 1);
            const int x = sourceX + between(-1, 1), y = whole ? 0 : sourceY + between(-1, 1);
            CopyPixelByPixel(expected, from.Image(), sourceX, sourceY, width, height, x, y);
            box.CopyRect(from, sourceX, sourceY, width, height, x, y);
        } else if (what == 14) {
            // A source drawn on after its copy: the copy keeps the pixels it was given.
            sources[0].Draw([&](QPainter& painter) { painter.fillRect(between(0, 30), between(0, 20), 9, 9, kGreen); });
        } else if (what == 15 && between(0, 3) == 0) {
            // Cleared to its picture, or to its back colour alone, which paints need no drawing for.
            const bool picture = between(0, 1) == 0;
            box.SetPicture(picture ? FilledPicture(kWidth, kHeight, kRed) : QImage());
            expected = FilledPicture(kWidth, kHeight, picture ? kRed : box.BackColor());
        } else if (what == 16) {
            ASSERT_EQ(box.Image(), expected);
        } else {
            // A paint of part of the window.
            const QRect area(between(0, kWidth + 9), between(0, kHeight + 9), between(1, kWidth), between(1, kHeight));
            painted += paintMatches(QRegion(area) + QRect(origin, QSize(between(1, 12), kHeight))) ? 1 : 0;
        }
        for (const QRect& rect : box.TakeChanged()) CopyPixelByPixel(shown, expected, rect.x(), rect.y(), rect.width(), rect.height(), rect.x(), rect.y());
        ASSERT_EQ(shown, expected) << "a change was not reported";
        // Under waiting copies a paint of it all shows them as made.
        paintMatches(QRegion(window.rect()));
        if (testing::Test::HasFailure()) return;
    }
    EXPECT_EQ(box.Image(), expected);
    EXPECT_GT(painted, 20) << "paints met waiting copies";
}

// Slats that together bring all of one picture leave the box that picture; drawing on the box or
// on the picture's box afterwards leaves the other as it was.
TEST(PictureBox, SlatsThatCoverTheBoxLeaveItThePicture) {
    const QImage picture = NumberedPicture(6, 4, 0xFF100000);
    PictureBox source({.AutoSize = true});
    source.SetPicture(picture);
    PictureBox box({.AutoSize = true});
    box.SetPicture(FilledPicture(6, 4, kRed));
    for (const int first : {0, 1})
        for (int x = first; x < 6; x += 2) box.CopyRect(source, x, 0, 1, 4, x, 0);
    EXPECT_EQ(box.Image(), picture);
    box.Draw([](QPainter& painter) { painter.fillRect(0, 0, 2, 2, kGreen); });
    EXPECT_EQ(source.Image(), picture);
    source.Draw([](QPainter& painter) { painter.fillRect(4, 2, 2, 2, kBlue); });
    EXPECT_EQ(box.Image().pixel(5, 3), picture.pixel(5, 3));
    EXPECT_EQ(box.Image().pixel(1, 1), kGreen);
}

// Waiting copies keep their order: a later copy wins where copies cross, and a copy over one of
// other pixels is a change again.
TEST(PictureBox, WaitingCopiesKeepTheirOrder) {
    constexpr int kRows = 12;  // columns taller than a small cell, which is copied at once
    struct Copy {
        int source, x, width;
    };
    struct Case {
        const char* what;
        std::vector<Copy> copies;
        std::vector<int> sourceOfColumn;  // columns 0 to 4: the source whose pixel is there, -1 none
        QRegion lastChanged;
    };
    const Case cases[] = {
        {"a slat widens", {{0, 1, 1}, {0, 2, 1}}, {-1, 0, 0, -1, -1}, QRect(2, 0, 1, kRows)},
        {"the same column again", {{0, 1, 2}, {0, 2, 1}}, {-1, 0, 0, -1, -1}, QRegion()},
        {"no widening across a later copy", {{0, 1, 1}, {1, 2, 1}, {0, 2, 1}}, {-1, 0, 0, -1, -1}, QRect(2, 0, 1, kRows)},
        {"a copy over another source", {{0, 1, 2}, {1, 2, 2}}, {-1, 0, 1, 1, -1}, QRect(2, 0, 2, kRows)},
        {"back over it", {{0, 2, 1}, {1, 2, 1}, {0, 2, 1}}, {-1, -1, 0, -1, -1}, QRect(2, 0, 1, kRows)},
    };
    const QImage pictures[2] = {NumberedPicture(5, kRows, 0xFF100000), NumberedPicture(5, kRows, 0xFF200000)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureBox sources[2] = {PictureBox({.AutoSize = true}), PictureBox({.AutoSize = true})};
        for (int i = 0; i < 2; ++i) sources[i].SetPicture(pictures[i]);
        PictureBox box({.AutoSize = true});
        box.SetPicture(FilledPicture(5, kRows, kRed));
        QRegion changed;
        for (const Copy& copy : c.copies) {
            box.TakeChanged();
            box.CopyRect(sources[copy.source], copy.x, 0, copy.width, kRows, copy.x, 0);
            changed = box.TakeChanged();
        }
        EXPECT_EQ(changed, c.lastChanged);
        for (int x = 0; x < 5; ++x) {
            const int source = c.sourceOfColumn[static_cast<std::size_t>(x)];
            EXPECT_EQ(box.Image().pixel(x, 3), source < 0 ? kRed : pictures[source].pixel(x, 3)) << x;
        }
    }
}

}  // namespace
