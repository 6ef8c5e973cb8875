/*
 * Tests PreviewPane, which shows a picture file shrunk to fit a preview area inside a frame and
 * centred there, never enlarged. The fixture places the pane on a form with its area given in form
 * units, 15 times the pixel figures in its comment. Each picture is saved as a BMP with one half
 * red and the other half blue, so the test can tell the whole picture was drawn. Along with sizes
 * and places, the tests check the pointer shape, the recorded messages and ClearPreview.
 */
#include "saverlib/forms/preview_pane.h"

#include "platform/forms/form_window.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/temp_folder.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

using testsupport::HalvesPicture;
using testsupport::kBlue;
using testsupport::kRed;

// A form holding a pane whose area is 185 x 145 pixels at (12, 16) of the frame.
class PreviewPaneTest : public ::testing::Test {
protected:
    PreviewPaneTest()
        : form("Form", "Preview", 4000, 3000),
          pane(new saver::PreviewPane(&form, "Frame2", QString(), 120, 60, 3120, 2535,
                                      {.left = 180, .top = 240, .width = 2775, .height = 2175})) {}

    std::string Picture(const std::string& name, int width, int height) const {
        // The picture is written into the temp folder, and its full path is returned for
        // ShowImagePreview.
        return testsupport::SavePicture(temp, name, HalvesPicture(width, height), "BMP");
    }
    // After every call, whether it worked or not, the pointer must be back from the wait cursor.
    bool PointerIsNormal() const { return form.cursor().shape() != Qt::WaitCursor; }

    testsupport::TempFolder temp;
    testsupport::MessageBoxRecorder messages;
    platform::FormWindow form;
    saver::PreviewPane* pane;
};

TEST_F(PreviewPaneTest, APictureIsShrunkToTheAreaNeverEnlargedAndCentredInIt) {
    // Traces into the 185 x 145 area. 370 x 100 is limited by its width and halves to 185 x 50,
    // with a top offset of 95/2, about 48. 100 x 290 halves to 50 x 145, with a left offset of
    // about 68. 40 x 30 fits unchanged, at offsets of about 72 and 58.
    const struct {
        int width, height;
        QRect shown;  // pixels of the frame
    } cases[] = {
        {370, 100, {12, 16 + 48, 185, 50}},
        {100, 290, {12 + 68, 16, 50, 145}},
        {40, 30, {12 + 72, 16 + 58, 40, 30}},
    };
    EXPECT_TRUE(pane->Picture1()->isHidden());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        ASSERT_TRUE(pane->ShowImagePreview(Picture("p.bmp", c.width, c.height)));
        const QLabel& shown = *pane->Picture1();
        EXPECT_FALSE(shown.isHidden());
        // Half-pixel offsets may round either way, so the corner may be off by one.
        EXPECT_LE((shown.geometry().topLeft() - c.shown.topLeft()).manhattanLength(), 1);
        EXPECT_EQ(shown.size(), c.shown.size());
        const QImage drawn = shown.pixmap().toImage();
        // Red at the left edge and blue at the right show the picture was scaled whole, not
        // cropped.
        EXPECT_EQ(drawn.pixel(0, drawn.height() / 2), kRed);
        EXPECT_EQ(drawn.pixel(drawn.width() - 1, drawn.height() / 2), kBlue);
        EXPECT_TRUE(PointerIsNormal());
    }
    EXPECT_EQ(pane->Preview().PreviewAreaWidth, 2775) << "taken once, before any picture sized the box";
    EXPECT_TRUE(messages.Texts().empty());

    pane->ClearPreview();
    EXPECT_TRUE(pane->Picture1()->isHidden());
    EXPECT_TRUE(pane->Picture1()->pixmap().isNull());
}

TEST_F(PreviewPaneTest, AFileThatIsNoPictureSaysSoAndLeavesNoPreview) {
    // A preview is shown first, so each failure must also take it away.
    ASSERT_TRUE(pane->ShowImagePreview(Picture("good.bmp", 20, 20)));
    temp.Write("broken.jpg", "not a picture");
    for (const std::string& path : {temp.File("broken.jpg"), temp.File("missing.bmp")}) {
        EXPECT_FALSE(pane->ShowImagePreview(path));
        EXPECT_EQ(messages.Texts().back(), "Can not display " + path);
        EXPECT_TRUE(pane->Picture1()->isHidden());
        EXPECT_TRUE(PointerIsNormal());
    }
    // Exactly one message comes for each failed file.
    EXPECT_EQ(messages.Texts().size(), 2u);
}

}  // namespace
