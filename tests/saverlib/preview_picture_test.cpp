/*
 * Tests that DrawPreviewPicture fits a picture into a PictureBox by its limiting side, keeps the
 * aspect ratio and centres it. They also check that shrinking averages pixels, that an empty
 * picture is reported in a message box and leaves the box alone, and that a box with no area gets
 * nothing. RedArea turns the red pixels back into one rectangle so the placement can be compared.
 */
#include "saverlib/preview_picture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/picture_fixtures.h"

#include <gtest/gtest.h>

namespace {

using platform::PictureBox;
using testsupport::BlueBox;
using testsupport::FilledPicture;
using testsupport::kBlue;
using testsupport::kRed;

// The rectangle of red pixels in the box.
QRect RedArea(const PictureBox& box) {
    // Joining 1x1 rectangles gives the bounding box of every red pixel. A box with no red pixels,
    // or no area, gives a null QRect.
    QRect area;
    for (int y = 0; y < box.ScaleHeight(); ++y)
        for (int x = 0; x < box.ScaleWidth(); ++x)
            if (box.Image().pixel(x, y) == kRed) area |= QRect(x, y, 1, 1);
    return area;
}

// Example: a 400x100 picture in a 100x100 box is limited by its width, so it is drawn 100x25 at y
// = (100 - 25) / 2 = 37.5. The expected placements 37.5 → 38 and 0.5 → 0 both match halves
// rounding to the even neighbour.
TEST(DrawPreviewPicture, ScalesToTheLimitingSideAndCentres) {
    struct Case {
        QSize picture, box;
        QRect drawn;
    };
    const Case cases[] = {
        {{50, 25}, {200, 200}, {0, 50, 200, 100}},  // enlarged, f = 0.25
        {{25, 50}, {200, 200}, {50, 0, 100, 200}},
        {{400, 100}, {100, 100}, {0, 38, 100, 25}},  // shrunk; y = nearest(37.5)
        {{1, 1}, {3, 2}, {0, 0, 2, 2}},              // x = nearest(0.5)
        {{10, 10}, {10, 10}, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        PictureBox box = BlueBox(c.box.width(), c.box.height());
        // The box is painted all red before drawing. The red area can only equal the expected
        // rectangle if the draw repaints the margins.
        box.PaintPicture(FilledPicture(c.box.width(), c.box.height(), kRed), 0, 0);  // cleared first
        saver::DrawPreviewPicture(FilledPicture(c.picture.width(), c.picture.height(), kRed), box);
        EXPECT_EQ(RedArea(box), c.drawn);
        // The box keeps its own size and is not resized to the picture.
        EXPECT_EQ(box.ScaleWidth(), c.box.width());
    }
}

// A 2x2 checkerboard of two red and two blue pixels shrunk to one pixel should give a red channel
// near half. Picking one source pixel would give 255 or 0.
TEST(DrawPreviewPicture, ShrinksWithAveraging) {
    QImage checks = FilledPicture(2, 2, kRed);
    checks.setPixel(1, 0, kBlue);
    checks.setPixel(0, 1, kBlue);
    PictureBox box = BlueBox(1, 1);
    saver::DrawPreviewPicture(checks, box);
    EXPECT_NEAR(qRed(box.Image().pixel(0, 0)), 128, 16);
}

// The single red pixel painted beforehand must survive, which shows the empty picture draws
// nothing after the message.
TEST(DrawPreviewPicture, AnEmptyPictureIsReportedAndDrawsNothing) {
    testsupport::MessageBoxRecorder boxes;
    PictureBox box = BlueBox(4, 4);
    box.PaintPicture(FilledPicture(1, 1, kRed), 0, 0);
    const QImage before = box.Image();
    saver::DrawPreviewPicture(QImage(), box);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Err: picSrc.Handle = 0"});
    EXPECT_EQ(box.Image(), before);
}

// A default PictureBox has no image. The draw neither creates one nor shows a message.
TEST(DrawPreviewPicture, ABoxWithoutAreaIsLeftAlone) {
    testsupport::MessageBoxRecorder boxes;
    PictureBox box;
    saver::DrawPreviewPicture(FilledPicture(5, 5, kRed), box);
    EXPECT_TRUE(box.Image().isNull());
    EXPECT_TRUE(boxes.Texts().empty());
}

}  // namespace
