#include "platform/files/picture_file.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/temp_folder.h"

#include <QImageWriter>
#include <QtEndian>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

namespace {

using testsupport::FilledPicture;
using testsupport::kRed;
using testsupport::NumberedPicture;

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
