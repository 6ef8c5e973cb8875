#include "platform/files/picture_file.h"
#include "platform/forms/picture_box.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/temp_folder.h"

#include <QImageWriter>
#include <QtEndian>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

using platform::PictureBox;
using testsupport::BlueBox;
using testsupport::FilledPicture;
using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;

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
    box.SetSize(1500, 0);
    EXPECT_EQ(box.ScaleWidth(), 100);
    EXPECT_EQ(box.ScaleHeight(), 0);
    EXPECT_TRUE(box.Image().isNull());
}

TEST(PictureBox, APictureSizesAnAutoSizeBoxAndIsItsBackground) {
    PictureBox sized = BlueBox(5, 5, true);
    sized.SetPicture(FilledPicture(3, 2, kRed));
    EXPECT_EQ(sized.ScaleWidth(), 3);
    EXPECT_EQ(sized.ScaleHeight(), 2);
    EXPECT_EQ(sized.Image(), FilledPicture(3, 2, kRed));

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

    box.SetBackColor(kGreen);
    EXPECT_EQ(box.Image().pixel(0, 0), kRed);
    EXPECT_EQ(box.Image().pixel(3, 3), kGreen);
}

TEST(PictureBox, ResizingKeepsTheTopLeftOfTheDrawing) {
    PictureBox box = BlueBox(2, 2);
    box.PaintPicture(FilledPicture(2, 2, kRed), 0, 0);
    box.SetSize(3 * 15, 15);
    EXPECT_EQ(box.ScaleWidth(), 3);
    EXPECT_EQ(box.ScaleHeight(), 1);
    EXPECT_EQ(box.Image().pixel(1, 0), kRed);
    EXPECT_EQ(box.Image().pixel(2, 0), kBlue);
}

TEST(PictureBox, PaintPictureScalesIntoItsRectangleAndClips) {
    PictureBox box = BlueBox(10, 10);
    box.PaintPicture(FilledPicture(2, 1, kRed), 2, 3, 4, 5);
    EXPECT_EQ(box.Image().pixel(2, 3), kRed);
    EXPECT_EQ(box.Image().pixel(5, 7), kRed);
    EXPECT_EQ(box.Image().pixel(6, 7), kBlue);
    EXPECT_EQ(box.Image().pixel(5, 8), kBlue);

    box.PaintPicture(FilledPicture(4, 4, kGreen), 8, -2);  // plain copy over the corner
    EXPECT_EQ(box.Image().pixel(9, 0), kGreen);
    EXPECT_EQ(box.Image().pixel(9, 1), kGreen);
    EXPECT_EQ(box.Image().pixel(9, 2), kBlue);

    const QImage before = box.Image();
    box.PaintPicture(FilledPicture(2, 2, kRed), 0, 0, 0, 5);
    EXPECT_EQ(box.Image(), before);
}

TEST(PictureBox, ShrinkingAveragesThePixels) {
    QImage stripes = FilledPicture(4, 1, kRed);
    stripes.setPixel(1, 0, kBlue);
    stripes.setPixel(3, 0, kBlue);
    PictureBox box = BlueBox(1, 1);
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
        EXPECT_FALSE(box.LoadPicture(path));
        EXPECT_EQ(box.Picture(), FilledPicture(3, 3, kRed));
        EXPECT_EQ(box.Image(), FilledPicture(3, 3, kRed));
    }
}

TEST(PictureBox, AnEmptyPathLoadsAnEmptyPicture) {
    PictureBox box = BlueBox(2, 2);
    box.SetPicture(FilledPicture(2, 2, kRed));
    EXPECT_TRUE(box.LoadPicture(""));
    EXPECT_TRUE(box.Picture().isNull());
    EXPECT_EQ(box.Image(), FilledPicture(2, 2, kBlue));
}

// Every pixel different, so a copy shows where each pixel came from.
QImage NumberedPicture(int width, int height, QRgb first) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, first + static_cast<QRgb>(y * width + x));
    return image;
}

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
        {"a slat widens", {{0, 1, 1}, {0, 2, 1}}, {-1, 0, 0, -1, -1}, QRect(2, 0, 1, 4)},
        {"the same column again", {{0, 1, 2}, {0, 2, 1}}, {-1, 0, 0, -1, -1}, QRegion()},
        {"no widening across a later copy", {{0, 1, 1}, {1, 2, 1}, {0, 2, 1}}, {-1, 0, 0, -1, -1}, QRect(2, 0, 1, 4)},
        {"a copy over another source", {{0, 1, 2}, {1, 2, 2}}, {-1, 0, 1, 1, -1}, QRect(2, 0, 2, 4)},
        {"back over it", {{0, 2, 1}, {1, 2, 1}, {0, 2, 1}}, {-1, -1, 0, -1, -1}, QRect(2, 0, 1, 4)},
    };
    const QImage pictures[2] = {NumberedPicture(5, 4, 0xFF100000), NumberedPicture(5, 4, 0xFF200000)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureBox sources[2] = {PictureBox({.AutoSize = true}), PictureBox({.AutoSize = true})};
        for (int i = 0; i < 2; ++i) sources[i].SetPicture(pictures[i]);
        PictureBox box({.AutoSize = true});
        box.SetPicture(FilledPicture(5, 4, kRed));
        QRegion changed;
        for (const Copy& copy : c.copies) {
            box.TakeChanged();
            box.CopyRect(sources[copy.source], copy.x, 0, copy.width, 4, copy.x, 0);
            changed = box.TakeChanged();
        }
        EXPECT_EQ(changed, c.lastChanged);
        for (int x = 0; x < 5; ++x) {
            const int source = c.sourceOfColumn[static_cast<std::size_t>(x)];
            EXPECT_EQ(box.Image().pixel(x, 3), source < 0 ? kRed : pictures[source].pixel(x, 3)) << x;
        }
    }
}

TEST(PictureFile, ThePixelLimitIsReadFromTheHeader) {
    testsupport::TempFolder folder;
    const std::string path = testsupport::SavePicture(folder, "p.bmp", FilledPicture(30, 30, kRed), "BMP");
    EXPECT_TRUE(platform::ReadPicture(path, {.maxPixels = 900}).has_value());
    EXPECT_FALSE(platform::ReadPicture(path, {.maxPixels = 899}).has_value());
    // 400 megapixels by its header: over the default limit.
    EXPECT_FALSE(platform::ReadPicture(testsupport::WriteBmpClaiming(folder, "huge.bmp", 20000, 20000)));
    // 81 megapixels, inside the limit, but 324 MB to decode.
    EXPECT_FALSE(platform::ReadPicture(testsupport::WriteBmpClaiming(folder, "bomb.bmp", 9000, 9000)));
}

// The show decodes on threads of its own, several at once: no reading changes what another reads
// under (the thread sanitizer's build catches a shared limit set from a decode).
TEST(PictureFile, PicturesDecodeOnSeveralThreadsAtOnce) {
    testsupport::TempFolder folder;
    const std::string path = testsupport::SavePicture(folder, "p.jpg", FilledPicture(64, 48, kRed), "JPG");
    std::vector<std::optional<QImage>> pictures(4);
    {
        std::vector<std::jthread> decodes;
        for (std::optional<QImage>& picture : pictures)
            decodes.emplace_back([&picture, &path] { picture = platform::ReadPicture(path, {.memoryBudget = 1 << 20}); });
    }
    for (const std::optional<QImage>& picture : pictures) {
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->size(), QSize(64, 48));
    }
}

TEST(PictureFile, APictureIsDecodedAtItsShownSizeWithinTheMemoryBudget) {
    testsupport::TempFolder folder;
    const std::string bmp = testsupport::SavePicture(folder, "p.bmp", FilledPicture(30, 30, kRed), "BMP");
    const std::string jpeg = testsupport::SavePicture(folder, "p.jpg", FilledPicture(64, 64, kRed), "JPG");
    // What follows the first scan may hold segments the decoder keeps: it counts whole.
    const std::string jpegBytes = folder.Read("p.jpg");
    const auto afterScan = static_cast<std::int64_t>(jpegBytes.size() - jpegBytes.find("\xFF\xDA"));
    const auto shownAt = [](QSize size) { return [size](QSize) { return size; }; };
    struct Case {
        std::string path;
        QSize shown;
        std::int64_t budget;
        bool read;
    };
    const Case cases[] = {
        {bmp, {30, 30}, 30 * 30 * 4, true},
        {bmp, {30, 30}, 30 * 30 * 4 - 1, false},
        {bmp, {15, 10}, 30 * 30 * 4 + 15 * 10 * 4, true},  // decoded whole, then scaled
        {bmp, {15, 10}, 30 * 30 * 4, false},
        {jpeg, {8, 8}, afterScan + 2 * 8 * 8 * 4, true},  // reduced to 1/8 while decoding
        {jpeg, {8, 8}, afterScan + 2 * 8 * 8 * 4 - 1, false},
        {jpeg, {64, 64}, afterScan + 64 * 64 * 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " at " << c.shown.width() << " x " << c.shown.height() << ", "
                                        << c.budget);
        const std::optional<QImage> picture = platform::ReadPicture(c.path, {.shownSize = shownAt(c.shown), .memoryBudget = c.budget});
        ASSERT_EQ(picture.has_value(), c.read);
        if (!picture) continue;
        EXPECT_EQ(picture->size(), c.shown);
        EXPECT_EQ(picture->format(), QImage::Format_RGB32);
        EXPECT_NEAR(qRed(picture->pixel(c.shown.width() / 2, c.shown.height() / 2)), 255, 8);
    }
}

// A progressive JPEG is decoded from all of its coefficients at once, whatever size it is shown at.
TEST(PictureFile, AProgressiveJpegCountsItsWholeImageBufferInTheBudget) {
    testsupport::TempFolder folder;
    const QImage picture = NumberedPicture(1000, 1000, 0xFF000000);
    const std::string baseline = testsupport::SavePicture(folder, "baseline.jpg", picture, "JPG");
    QImageWriter writer(QString::fromStdString(folder.File("progressive.jpg")), "jpeg");
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(picture));
    const std::string progressive = folder.File("progressive.jpg");
    const auto at = [](int side) { return [side](QSize) { return QSize(side, side); }; };
    // Shown at 1/8: 2 x 125 x 125 pixels; the coefficients of 1000 x 1000 pixels take 2 to 6 MB.
    constexpr std::int64_t kMiB = 1 << 20;
    EXPECT_TRUE(platform::ReadPicture(baseline, {.shownSize = at(125), .memoryBudget = kMiB}).has_value());
    EXPECT_FALSE(platform::ReadPicture(progressive, {.shownSize = at(125), .memoryBudget = kMiB}).has_value());
    const std::optional<QImage> read = platform::ReadPicture(progressive, {.shownSize = at(125), .memoryBudget = 8 * kMiB});
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), QSize(125, 125));

    // Its frame header made to say 10000 x 10000: refused at the default budget on a full-HD
    // screen before anything is decoded, though its pixels at 1/4 would fit.
    std::string bytes = folder.Read("progressive.jpg");
    const std::size_t frame = bytes.find("\xFF\xC2");
    ASSERT_NE(frame, std::string::npos);
    qToBigEndian<quint16>(10000, bytes.data() + frame + 5);
    qToBigEndian<quint16>(10000, bytes.data() + frame + 7);
    folder.Write("huge.jpg", bytes);
    const auto screen = [](QSize) { return QSize(1920, 1080); };
    EXPECT_FALSE(platform::ReadPicture(folder.File("huge.jpg"), {.shownSize = screen}).has_value());
}

// Segments of a marker, count x 64 KB in all, as a JPEG holds them.
std::string Segments(unsigned char marker, int count, const std::string& lead = {}) {
    std::string segment = std::string("\xFF") + static_cast<char>(marker) + "\xFF\xFF" + lead;
    segment.resize(65537, 'm');
    std::string all;
    for (int i = 0; i < count; ++i) all += segment;
    return all;
}

// The decoder keeps comment, Exif and ICC segments in memory, comments several times over as text:
// a small picture with megabytes of them is refused when they would not fit the budget.
TEST(PictureFile, TheMetadataTheDecoderKeepsCountsInTheBudget) {
    testsupport::TempFolder folder;
    testsupport::SavePicture(folder, "plain.jpg", FilledPicture(64, 64, kRed), "JPG");
    const std::string plain = folder.Read("plain.jpg");
    constexpr std::int64_t kMiB = 1 << 20;
    struct Case {
        const char* what;
        std::string bytes;
        std::int64_t budget;
        bool read;
    };
    const std::string start = plain.substr(0, 2), rest = plain.substr(2);
    const Case cases[] = {
        {"1 MB of comments", start + Segments(0xFE, 16) + rest, 4 * kMiB, false},
        {"1 MB of comments, a budget that holds them", start + Segments(0xFE, 16) + rest, 8 * kMiB, true},
        {"1 MB of Exif", start + Segments(0xE1, 16, "Exif") + rest, 4 * kMiB, true},
        {"2 MB of Exif", start + Segments(0xE1, 32, "Exif") + rest, 4 * kMiB, false},
        {"2 MB of a segment read past", start + Segments(0xE5, 32) + rest, 4 * kMiB, true},
        {"5 MB of comments after the scan", plain.substr(0, plain.size() - 2) + Segments(0xFE, 80) + "\xFF\xD9",
         4 * kMiB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("p.jpg", c.bytes);
        const std::optional<QImage> picture = platform::ReadPicture(folder.File("p.jpg"), {.memoryBudget = c.budget});
        ASSERT_EQ(picture.has_value(), c.read);
        if (picture) {
            EXPECT_NEAR(qRed(picture->pixel(32, 32)), 255, 8);
        }
    }
}

// Names a folder lists need not be UTF-8 (a Latin-1 "café.bmp"); each is opened by its own bytes.
TEST(PictureFile, ANameThatIsNotUtf8IsReadByItsBytes) {
    testsupport::TempFolder folder;
    const std::string saved = testsupport::SavePicture(folder, "p.bmp", FilledPicture(3, 2, kRed), "BMP");
    const std::string latin1 = folder.File("caf\xE9.bmp");
    std::filesystem::rename(saved, latin1);
    const std::optional<QImage> picture = platform::ReadPicture(latin1);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->size(), QSize(3, 2));
    EXPECT_FALSE(platform::ReadPicture(folder.File("caf\xE8.bmp")).has_value());
}

}  // namespace
