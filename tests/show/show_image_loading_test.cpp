#include "platform/runtime/manual_clock.h"
#include "saver/show/show_image_loading.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/page_faults.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/temp_folder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>

namespace {

using testsupport::HalvesPicture;
using testsupport::kBlue;
using testsupport::kRed;

// An 80 x 60 pixel screen: a quarter of it is 20 x 15, half of it 40 x 30.
constexpr show::ShowGeometry kScreen{80 * 15, 60 * 15, 80 * 15, 60 * 15};

class ShowImageLoading : public testing::Test {
protected:
    ShowImageLoading() { engine.show.ColorDepthBits = 24; }

    std::string SaveHalves(int width, int height) {
        return testsupport::SavePicture(folder, std::to_string(width) + "x" + std::to_string(height) + ".bmp",
                                        HalvesPicture(width, height), "BMP");
    }

    void Load(const std::string& path, std::int16_t type, const show::ShowGeometry& geometry = kScreen) {
        bool loaded = false;
        engine.scheduler.Spawn(show::LoadShowImage(engine, pictures, geometry, path, type,
                                                   [this] {
                                                       ++pumps;
                                                       if (quitWhilePumping) engine.saver.QuitFlag = -1;
                                                   }),
                               [&] { loaded = true; });
        engine.scheduler.RunFor(std::chrono::milliseconds(0));
        ASSERT_TRUE(loaded);
    }

    QSize Picture1Size() const { return {pictures.Picture1.ScaleWidth(), pictures.Picture1.ScaleHeight()}; }

    // The halves of a picture sourceWidth wide are still where they were: red on the left (when
    // it has a left half), blue on the right.
    void ExpectHalvesKept(int sourceWidth) const {
        const QImage& image = pictures.Picture1.Image();
        const int middle = image.height() / 2;
        if (sourceWidth >= 2) {
            EXPECT_EQ(image.pixel(0, middle), kRed);
        }
        EXPECT_EQ(image.pixel(image.width() - 1, middle), kBlue);
    }

    testsupport::TempFolder folder;
    testsupport::MessageBoxRecorder boxes;
    platform::ManualClock clock{{2026, 1, 1, 12, 0, 0, 0}};
    show::Engine engine{&clock};
    show::ShowPictures pictures;
    int pumps = 0;
    bool quitWhilePumping = false;
};

bool IsFloat(int type) { return type == 9 || type == 15 || type == 16; }
bool BuildsOwnFrames(int type) { return type == 13 || type == 14 || (type >= 21 && type <= 23); }

TEST_F(ShowImageLoading, ALargePictureIsFittedByEveryType) {
    const std::string large = SaveHalves(160, 120);
    for (std::int16_t type = 1; type <= 25; ++type) {
        SCOPED_TRACE(type);
        Load(large, type);
        const QSize expected = type == 9 ? QSize(40, 30)
                               : IsFloat(type) ? QSize(20, 15)
                               : BuildsOwnFrames(type) ? QSize(160, 120)
                                                       : QSize(80, 60);
        EXPECT_EQ(Picture1Size(), expected);
        ExpectHalvesKept(160);
    }
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(engine.saver.QuitFlag, 0);
}

TEST_F(ShowImageLoading, APictureIsDecodedAtTheSizeItIsShown) {
    QSize decodedAt;
    engine.show.readPicture = [&decodedAt](const std::string& path, const platform::PictureReading& reading) {
        const std::optional<QImage> picture = platform::ReadPicture(path, reading);
        decodedAt = picture ? picture->size() : QSize();
        return picture;
    };
    const std::string large = SaveHalves(160, 120);
    for (std::int16_t type = 1; type <= 25; ++type) {
        SCOPED_TRACE(type);
        Load(large, type);
        // The types that build frames of it take the picture whole; a float's comes at the size
        // of its float box.
        const QSize expected = type == 9 ? QSize(40, 30)
                               : IsFloat(type) ? QSize(20, 15)
                               : BuildsOwnFrames(type) ? QSize(160, 120)
                                                       : QSize(80, 60);
        EXPECT_EQ(decodedAt, expected);
        // As drawn from the whole picture into the box.
        if (IsFloat(type)) {
            EXPECT_EQ(pictures.Picture1.Image(), HalvesPicture(160, 120)
                                                     .convertToFormat(QImage::Format_RGB32)
                                                     .scaled(expected, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
    }
    Load(SaveHalves(40, 30), 1);
    EXPECT_EQ(decodedAt, QSize(40, 30)) << "a smaller picture is decoded as it is";
}

// The types that build their own frames take a JPEG of several screens only as far reduced as
// its decoder reduces it while decoding, never below the screen.
TEST_F(ShowImageLoading, AJpegForTheFrameBuildingTypesIsDecodedReducedToNoLessThanTheScreen) {
    const std::string jpeg = testsupport::SavePicture(folder, "large.jpg", HalvesPicture(400, 300), "JPG");
    for (const std::int16_t type : {13, 14, 21, 22, 23}) {
        SCOPED_TRACE(type);
        Load(jpeg, type);
        EXPECT_EQ(Picture1Size(), QSize(100, 75)) << "1/4 of the file: 1/8 would be less than 80 x 60";
        const QImage& image = pictures.Picture1.Image();
        EXPECT_GT(qRed(image.pixel(0, 37)), 200);
        EXPECT_GT(qBlue(image.pixel(99, 37)), 200);
    }
}

// The decode maps the memories of the frame and of the blank picture: an out-transition's first
// copies of the blank picture over a full-screen frame fault no pages in on the drawing thread.
TEST_F(ShowImageLoading, TheFrameAndTheBlankPictureFindTheirPagesMappedByTheDecode) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory takes page faults of its own on every first touch";
#endif
    constexpr int kWidth = 1920, kHeight = 1080;
    Load(SaveHalves(40, 30), 1, {kWidth * 15, kHeight * 15, kWidth * 15, kHeight * 15});
    pictures.Picture2.SetSize(kWidth * 15, kHeight * 15);
    pictures.Picture3.SetSize(kWidth * 15, kHeight * 15);
    const long before = testsupport::PageFaultsOfThisThread();
    pictures.Picture2.CopyRect(pictures.Picture3, 0, 0, kWidth, kHeight / 2, 0, 0);  // wide rows, read and compared
    const long faults = testsupport::PageFaultsOfThisThread() - before;
    // A fresh blank picture of zero pages takes over a thousand faults for these rows.
    EXPECT_LT(faults, 50);
    EXPECT_EQ(pictures.Picture2.Image().pixel(kWidth - 1, kHeight - 1), show::kBlack);
}

TEST_F(ShowImageLoading, ASmallPictureIsEnlargedOnlyByTheScreenTypes) {
    engine.saver.settings.EnlargeImage = 1;
    const std::string small = SaveHalves(20, 15);
    for (std::int16_t type = 1; type <= 25; ++type) {
        SCOPED_TRACE(type);
        Load(small, type);
        EXPECT_EQ(Picture1Size(), IsFloat(type) || BuildsOwnFrames(type) ? QSize(20, 15) : QSize(80, 60));
        ExpectHalvesKept(20);
    }
}

TEST_F(ShowImageLoading, FittingCases) {
    struct Case {
        std::int16_t type;
        int width, height;
        std::int16_t enlarge;
        QSize fitted;
    };
    const Case cases[] = {
        {1, 80, 30, 1, {80, 30}},   // as wide as the screen: neither reduced nor enlarged
        {1, 80, 61, 0, {79, 60}},   // one row too tall: 1180 twips wide
        {1, 160, 90, 0, {80, 45}},
        {1, 20, 10, 1, {80, 40}},   // fills the width
        {1, 10, 40, 1, {15, 60}},   // fills the height
        {1, 20, 10, 0, {20, 10}},   // not asked to enlarge
        {1, 1, 1, 1, {60, 60}},
        {1, 1, 1, 0, {1, 1}},
        {9, 40, 30, 0, {40, 30}},   // exactly half the screen fits
        {9, 60, 20, 0, {40, 13}},   // 600 x 200 twips
        {15, 21, 15, 0, {20, 14}},  // 300 x 214 twips
        {16, 16, 12, 1, {16, 12}},  // never enlarged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.width << "x" << c.height);
        engine.saver.settings.EnlargeImage = c.enlarge;
        Load(SaveHalves(c.width, c.height), c.type);
        EXPECT_EQ(Picture1Size(), c.fitted);
        ExpectHalvesKept(c.width);
    }
}

TEST_F(ShowImageLoading, FloatOnA1024By768Screen) {
    const show::ShowGeometry screen{1024 * 15, 768 * 15, 1024 * 15, 768 * 15};
    Load(SaveHalves(640, 480), 9, screen);
    EXPECT_EQ(Picture1Size(), QSize(512, 384));
    Load(SaveHalves(400, 300), 9, screen);
    EXPECT_EQ(Picture1Size(), QSize(400, 300));
}

TEST_F(ShowImageLoading, LoadsBmpJpegAndGifIntoTheHiddenBoxes) {
    const std::string paths[] = {
        SaveHalves(16, 12),
        testsupport::SavePicture(folder, "p.jpg", testsupport::FilledPicture(16, 12, kRed), "JPG"),
        testsupport::WriteRedPixelGif(folder, "p.gif"),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        pictures.Picture1.Visible = pictures.PictTemp.Visible = true;
        Load(path, 13);
        EXPECT_FALSE(pictures.Picture1.Picture().isNull());
        EXPECT_FALSE(pictures.Picture1.Visible);
        EXPECT_FALSE(pictures.PictTemp.Visible);
        EXPECT_NEAR(qRed(pictures.Picture1.Image().pixel(0, 0)), 255, 8);
    }
    EXPECT_EQ(Picture1Size(), QSize(1, 1));
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(ShowImageLoading, AFileThatCannotBeShownEndsTheShow) {
    folder.Write("text.jpg", "no picture here");
    const std::string paths[] = {
        folder.File("missing.bmp"),
        folder.File("text.jpg"),
        testsupport::WriteBmpClaiming(folder, "huge.bmp", 20000, 20000),
        testsupport::WriteBmpClaiming(folder, "bomb.bmp", 9000, 9000),  // over the decode's memory budget
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        engine.saver.QuitFlag = 0;
        Load(SaveHalves(4, 4), 1);
        Load(path, 1);
        EXPECT_EQ(boxes.Texts().back(), "Can not display " + path);
        EXPECT_EQ(engine.saver.QuitFlag, -1);
        EXPECT_TRUE(pictures.Picture1.Picture().isNull());
    }
    EXPECT_EQ(boxes.Texts().size(), 4u);
}

TEST_F(ShowImageLoading, NoMessageWhenTheShowIsAlreadyEnding) {
    engine.saver.QuitFlag = -1;
    Load(folder.File("missing.bmp"), 1);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(engine.saver.QuitFlag, -1);

    Load(SaveHalves(160, 120), 1);  // the show ended during the decode: nothing is fitted
    EXPECT_EQ(pumps, 0);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(ShowImageLoading, AnEmptyPathLeavesPicture1EmptyWithoutAnError) {
    engine.saver.settings.EnlargeImage = 1;
    Load(SaveHalves(20, 10), 1);
    for (std::int16_t type : {1, 9, 13}) {
        Load("", type);
        EXPECT_TRUE(pictures.Picture1.Picture().isNull());
        EXPECT_EQ(Picture1Size(), QSize(80, 40));  // the box keeps its size, cleared
        EXPECT_EQ(pictures.Picture1.Image().pixel(0, 0), platform::kFaceColor);
    }
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(engine.saver.QuitFlag, 0);
}

TEST_F(ShowImageLoading, PaletteDisplaysMakeTheFrameKeepItsContents) {
    for (auto [bits, autoRedraw] :
         {std::pair{8, true}, std::pair{4, true}, std::pair{16, false}, std::pair{32, false}}) {
        SCOPED_TRACE(bits);
        pictures.Picture2.AutoRedraw = false;
        engine.show.ColorDepthBits = static_cast<std::int16_t>(bits);
        Load(SaveHalves(16, 12), 1);
        EXPECT_EQ(pictures.Picture2.AutoRedraw, autoRedraw);
    }
}

TEST_F(ShowImageLoading, InputDuringTheRedrawEndsTheLoading) {
    engine.show.ColorDepthBits = 8;
    quitWhilePumping = true;
    for (std::int16_t type : {1, 9}) {
        SCOPED_TRACE(type);
        engine.saver.QuitFlag = 0;
        pumps = 0;
        pictures.Picture2.AutoRedraw = false;
        Load(SaveHalves(160, 120), type);
        EXPECT_EQ(pumps, 1);
        EXPECT_FALSE(pictures.Picture2.AutoRedraw);  // returned before the palette step
        EXPECT_TRUE(boxes.Texts().empty());
    }
}

}  // namespace
