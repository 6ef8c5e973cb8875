// The show's frame memory: drawings made in it find their pages there, it is lent to one drawing
// at a time, and it serves every size up to its own.
#include "platform/forms/frame_memory.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/twips.h"
#include "tests/support/page_faults.h"
#include "tests/support/picture_fixtures.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using platform::FrameMemory;
using platform::PictureBox;
using testsupport::PageFaultsOfThisThread;

constexpr QSize kScreen(1920, 1080);
constexpr QRgb kBlack = 0xFF000000;

// A frame box as the show has it, given memory prepared on another thread.
struct FrameBox : ::testing::Test {
    FrameBox() {
        std::thread([memory = memory] { memory->Prepare(kScreen); }).join();
        box.UseFrameMemory(memory);
    }
    void SizeBox(QSize size) { box.SetSize(platform::PixelsToTwips(size.width()), platform::PixelsToTwips(size.height())); }

    std::shared_ptr<FrameMemory> memory = std::make_shared<FrameMemory>();
    PictureBox box{{.BackColor = kBlack}};
};

TEST_F(FrameBox, AFullScreenDrawingFindsItsPagesAlreadyThere) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory takes page faults of its own on every first touch";
#endif
    SizeBox(kScreen);
    QImage source(kScreen, QImage::Format_RGB32);
    source.fill(0xFF336699);
    PictureBox from{{.AutoSize = true}};
    from.SetPicture(source);
    const long before = PageFaultsOfThisThread();
    box.CopyRect(from, 0, 0, kScreen.width(), kScreen.height() / 2, 0, 0);  // wide rows, written straight in
    const long faults = PageFaultsOfThisThread() - before;
    // A fresh drawing of zero pages takes over a thousand faults for these rows.
    EXPECT_LT(faults, 50);
    EXPECT_EQ(box.Image().pixel(5, 5), 0xFF336699);
    EXPECT_EQ(box.Image().pixel(5, kScreen.height() - 1), kBlack);
}

TEST_F(FrameBox, EverySizeUpToTheScreenIsDrawnInTheMemory) {
    // Where the memory lies: lent once as a drawing of its own, left dirty and given back.
    const uchar* start = nullptr;
    {
        const QImage whole = memory->Lend(kScreen, 0xFF123456);
        ASSERT_FALSE(whole.isNull());
        start = whole.constBits();
    }
    const auto inMemory = [&] { return box.Image().constBits() == start; };
    SizeBox({1620, 1080});
    ASSERT_TRUE(inMemory());
    EXPECT_EQ(box.Image().pixel(1619, 1079), kBlack) << "cleared to the back colour";
    box.PaintPicture(testsupport::FilledPicture(50, 50, 0xFF00FF00), 0, 0);

    // A new size keeps the drawing's top-left and its memory, larger or smaller, wider or narrower.
    QSize green(50, 50);
    for (const QSize size : {kScreen, QSize(640, 1080), QSize(1920, 400), QSize(40, 30), kScreen}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        SizeBox(size);
        ASSERT_TRUE(inMemory());
        green = green.boundedTo(size);
        const QImage& drawing = box.Image();
        EXPECT_EQ(drawing.pixel(green.width() - 1, green.height() - 1), 0xFF00FF00);
        EXPECT_EQ(drawing.pixel(size.width() - 1, 0), size.width() > green.width() ? kBlack : 0xFF00FF00);
        EXPECT_EQ(drawing.pixel(0, size.height() - 1), size.height() > green.height() ? kBlack : 0xFF00FF00);
    }
    SizeBox({2000, 1080});
    EXPECT_FALSE(inMemory()) << "larger than the screen";
}

TEST(FrameMemory, LendsOnlyOnceItIsPreparedAndOnlyWhatFits) {
    FrameMemory memory;
    EXPECT_TRUE(memory.Lend({10, 10}, kBlack).isNull()) << "not prepared";
    memory.Prepare({100, 50});
    memory.Prepare({4000, 4000});  // once only
    EXPECT_TRUE(memory.Lend({101, 50}, kBlack).isNull());
    EXPECT_TRUE(memory.Lend({0, 50}, kBlack).isNull());
    QImage lent = memory.Lend({50, 100}, kBlack);
    ASSERT_FALSE(lent.isNull());
    EXPECT_EQ(lent.size(), QSize(50, 100));
    EXPECT_EQ(lent.format(), QImage::Format_RGB32);
    EXPECT_TRUE(memory.Lend({10, 10}, kBlack).isNull()) << "lent already";
    lent.fill(0xFF00FF00);
    lent = QImage();
    const QImage again = memory.Lend({10, 10}, kBlack);
    ASSERT_FALSE(again.isNull()) << "given back";
    EXPECT_EQ(again.pixel(9, 9), kBlack) << "filled anew";
}

TEST(FrameMemory, ADrawingOutlivesTheMemoryThatLentIt) {
    QImage lent;
    {
        FrameMemory memory;
        memory.Prepare({64, 64});
        lent = memory.Lend({64, 64}, kBlack);
    }
    lent.fill(0xFF00FF00);
    EXPECT_EQ(lent.pixel(63, 63), 0xFF00FF00);
}

}  // namespace
