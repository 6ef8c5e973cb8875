/*
 * Tests PictureBox, a surface sized in twips, 15 to a pixel, whose picture is a background under a
 * separate drawing. SetPicture sizes an AutoSize box and clears the drawing. Cls clears the
 * drawing back to picture and back colour, PaintPicture scales into a rectangle, and LoadPicture
 * reads a file by its content. Image returns the combined result and Picture the background alone.
 */
#include "platform/forms/picture_box.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using platform::PictureBox;
using testsupport::BlueBox;
using testsupport::FilledPicture;
using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;

// Twips divide by 15 and round to the nearest pixel: 7 gives 0, 8 gives 1, 22 gives 1, 23 gives 2,
// 5761 (384.07) gives 384, and negatives give 0. Width and Height then report pixels times 15, not
// the twips given.
TEST(PictureBox, TwipsBecomeWholePixels) {
    struct Case {
        std::int32_t twips;
        std::int32_t pixels;
    };
    // 57600 twips: a 3840-pixel screen, beyond the 16 bits of the toolkit's sizes.
    for (const Case c : {Case{0, 0}, {7, 0}, {8, 1}, {15, 1}, {22, 1}, {23, 2}, {5761, 384}, {-30, 0}, {57600, 3840}}) {
        SCOPED_TRACE(c.twips);
        PictureBox box;
        box.SetSize(c.twips, c.twips);
        EXPECT_EQ(box.ScaleWidth(), c.pixels);
        EXPECT_EQ(box.ScaleHeight(), c.pixels);
        EXPECT_EQ(box.Width(), c.pixels * 15);
        EXPECT_EQ(box.Height(), c.pixels * 15);
    }
}

TEST(PictureBox, ABoxWithOneEmptySideKeepsTheOther) {
    PictureBox box;
    // 1500 twips is 100 pixels; with a zero height there is no image, yet the width is kept.
    box.SetSize(1500, 0);
    EXPECT_EQ(box.ScaleWidth(), 100);
    EXPECT_EQ(box.ScaleHeight(), 0);
    EXPECT_TRUE(box.Image().isNull());
}

TEST(PictureBox, APictureSizesAnAutoSizeBoxAndIsItsBackground) {
    // An AutoSize box takes the picture's 3 by 2, dropping its own 5 by 5.
    PictureBox sized = BlueBox(5, 5, true);
    sized.SetPicture(FilledPicture(3, 2, kRed));
    EXPECT_EQ(sized.ScaleWidth(), 3);
    EXPECT_EQ(sized.ScaleHeight(), 2);
    EXPECT_EQ(sized.Image(), FilledPicture(3, 2, kRed));

    // A fixed box keeps its 4 by 4; the picture sits at the top left and the back colour fills the
    // rest.
    PictureBox fixed = BlueBox(4, 4);
    fixed.SetPicture(FilledPicture(2, 2, kRed));
    EXPECT_EQ(fixed.ScaleWidth(), 4);
    EXPECT_EQ(fixed.Image().pixel(1, 1), kRed);
    EXPECT_EQ(fixed.Image().pixel(2, 1), kBlue);
    EXPECT_EQ(fixed.Image().pixel(1, 2), kBlue);
}

TEST(PictureBox, AnEmptyPictureKeepsTheSizeAndClearsToTheBackColour) {
    PictureBox box = BlueBox(4, 3, true);
    box.SetPicture(FilledPicture(6, 5, kRed));
    // The box keeps the 6 by 5 size of the earlier picture; only the background turns to the back
    // colour.
    box.SetPicture({});
    EXPECT_TRUE(box.Picture().isNull());
    EXPECT_EQ(box.Image(), FilledPicture(6, 5, kBlue));
}

TEST(PictureBox, DrawingOnAClearedBoxLeavesNothingOfTheOldDrawing) {
    PictureBox box = BlueBox(4, 3);
    box.PaintPicture(FilledPicture(4, 3, kGreen), 0, 0);
    box.SetPicture({});
    PictureBox red = BlueBox(1, 1);
    red.PaintPicture(FilledPicture(1, 1, kRed), 0, 0);
    // The earlier green drawing must not resurface around the copy: only the copied pixel is new.
    box.CopyRect(red, 0, 0, 1, 1, 0, 0);
    QImage expected = FilledPicture(4, 3, kBlue);
    expected.setPixel(0, 0, kRed);
    EXPECT_EQ(box.Image(), expected);

    // The back colour of the time it is drawn on, not of the clearing.
    box.Cls();
    box.SetBackColor(kGreen);
    box.CopyRect(red, 0, 0, 1, 1, 3, 2);
    expected = FilledPicture(4, 3, kGreen);
    expected.setPixel(3, 2, kRed);
    EXPECT_EQ(box.Image(), expected);
}

TEST(PictureBox, ClsRemovesTheDrawingAndKeepsThePicture) {
    PictureBox box = BlueBox(4, 4);
    box.SetPicture(FilledPicture(2, 2, kRed));
    box.PaintPicture(FilledPicture(4, 4, kGreen), 0, 0);
    box.Cls();
    EXPECT_EQ(box.Image().pixel(0, 0), kRed);
    EXPECT_EQ(box.Image().pixel(3, 3), kBlue);

    // A new back colour shows at once where no picture lies, while the picture area stays red.
    box.SetBackColor(kGreen);
    EXPECT_EQ(box.Image().pixel(0, 0), kRed);
    EXPECT_EQ(box.Image().pixel(3, 3), kGreen);
}

TEST(PictureBox, ResizingKeepsTheTopLeftOfTheDrawing) {
    PictureBox box = BlueBox(2, 2);
    box.PaintPicture(FilledPicture(2, 2, kRed), 0, 0);
    // 3*15 by 15 twips is 3 by 1 pixels; the red at (1,0) survives and the new column takes the
    // back colour.
    box.SetSize(3 * 15, 15);
    EXPECT_EQ(box.ScaleWidth(), 3);
    EXPECT_EQ(box.ScaleHeight(), 1);
    EXPECT_EQ(box.Image().pixel(1, 0), kRed);
    EXPECT_EQ(box.Image().pixel(2, 0), kBlue);
}

TEST(PictureBox, PaintPictureScalesIntoItsRectangleAndClips) {
    PictureBox box = BlueBox(10, 10);
    // A 2 by 1 picture stretched to 4 by 5 at (2,3) covers x 2 to 5 and y 3 to 7; the checks at
    // (6,7) and (5,8) lie just outside.
    box.PaintPicture(FilledPicture(2, 1, kRed), 2, 3, 4, 5);
    EXPECT_EQ(box.Image().pixel(2, 3), kRed);
    EXPECT_EQ(box.Image().pixel(5, 7), kRed);
    EXPECT_EQ(box.Image().pixel(6, 7), kBlue);
    EXPECT_EQ(box.Image().pixel(5, 8), kBlue);

    // Without a size, the picture is copied at its own 4 by 4 from (8,-2), so only x 8 to 9 and y
    // 0 to 1 fall inside.
    box.PaintPicture(FilledPicture(4, 4, kGreen), 8, -2);  // plain copy over the corner
    EXPECT_EQ(box.Image().pixel(9, 0), kGreen);
    EXPECT_EQ(box.Image().pixel(9, 1), kGreen);
    EXPECT_EQ(box.Image().pixel(9, 2), kBlue);

    const QImage before = box.Image();
    // A zero width draws nothing at all.
    box.PaintPicture(FilledPicture(2, 2, kRed), 0, 0, 0, 5);
    EXPECT_EQ(box.Image(), before);
}

TEST(PictureBox, ShrinkingAveragesThePixels) {
    QImage stripes = FilledPicture(4, 1, kRed);
    stripes.setPixel(1, 0, kBlue);
    stripes.setPixel(3, 0, kBlue);
    PictureBox box = BlueBox(1, 1);
    // Alternating red and blue shrunk into one pixel must blend to about half of each, not pick
    // one colour.
    box.PaintPicture(stripes, 0, 0, 1, 1);
    const QRgb mixed = box.Image().pixel(0, 0);
    EXPECT_NEAR(qRed(mixed), 128, 16);
    EXPECT_NEAR(qBlue(mixed), 128, 16);
}

TEST(PictureBox, LoadsBmpJpegAndGifByTheirContent) {
    testsupport::TempFolder folder;
    struct Case {
        std::string path;
        QSize size;
        int tolerance;  // JPEG is lossy
    };
    // The last file is a bitmap under a .jpg name, so the format is judged by content; every load
    // must come out as 32-bit RGB.
    const Case cases[] = {
        {testsupport::SavePicture(folder, "a.bmp", FilledPicture(3, 2, kRed), "BMP"), {3, 2}, 0},
        {testsupport::SavePicture(folder, "b.jpg", FilledPicture(16, 8, kRed), "JPG"), {16, 8}, 8},
        {testsupport::WriteRedPixelGif(folder, "c.gif"), {1, 1}, 0},
        {testsupport::SavePicture(folder, "bitmap-named.jpg", FilledPicture(5, 4, kRed), "BMP"), {5, 4}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        PictureBox box({.AutoSize = true});
        ASSERT_TRUE(box.LoadPicture(c.path));
        EXPECT_EQ(box.Image().size(), c.size);
        EXPECT_EQ(box.Image().format(), QImage::Format_RGB32);
        const QRgb pixel = box.Image().pixel(0, 0);
        EXPECT_NEAR(qRed(pixel), 255, c.tolerance);
        EXPECT_NEAR(qGreen(pixel), 0, c.tolerance);
    }
}

TEST(PictureBox, AFileThatCannotBeShownLeavesTheBoxAsItWas) {
    testsupport::TempFolder folder;
    folder.Write("text.bmp", "not a picture at all");
    // A missing file, non-picture bytes, a PNG, and a bitmap whose header claims 20000 by 20000
    // must all fail.
    const std::string paths[] = {
        folder.File("missing.bmp"),
        folder.File("text.bmp"),
        testsupport::SavePicture(folder, "other-format.png", FilledPicture(2, 2, kGreen), "PNG"),
        testsupport::WriteBmpClaiming(folder, "huge.bmp", 20000, 20000),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        PictureBox box({.AutoSize = true});
        box.SetPicture(FilledPicture(3, 3, kRed));
        // A failed load leaves both picture and image untouched.
        EXPECT_FALSE(box.LoadPicture(path));
        EXPECT_EQ(box.Picture(), FilledPicture(3, 3, kRed));
        EXPECT_EQ(box.Image(), FilledPicture(3, 3, kRed));
    }
}

TEST(PictureBox, AnEmptyPathLoadsAnEmptyPicture) {
    PictureBox box = BlueBox(2, 2);
    box.SetPicture(FilledPicture(2, 2, kRed));
    // An empty path counts as success: it clears the picture and keeps the 2 by 2 size.
    EXPECT_TRUE(box.LoadPicture(""));
    EXPECT_TRUE(box.Picture().isNull());
    EXPECT_EQ(box.Image(), FilledPicture(2, 2, kBlue));
}

}  // namespace
