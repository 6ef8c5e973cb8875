#include "wizard/pages/sel_text_dialog.h"

#include "platform/files/profile_file.h"
#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/twips.h"
#include "tests/support/picture_fixtures.h"
#include "tests/wizard_pages/wizard_fixture.h"
#include "wizard/core/wizard_settings.h"

namespace {

using wizard::PageImage;
using wizard::SelText;

class TextDialog : public testsupport::WizardFixture {
protected:
    TextDialog() {
        state.startup.WindowsDir = temp.WindowsFolder() + "/";
        state.startup.HomeDir = HomeFolder() + "/";
        std::filesystem::create_directories(temp.File("pics"));
        testsupport::SavePicture(temp, "pics/beach.jpg", testsupport::FilledPicture(64, 48, 0xFF3366CC), "JPG");
    }
    SelText& Open(const std::string& name) {
        wizard::ShowTextDialog(context, PageImage{temp.File("pics"), name});
        SelText* dialog = Loaded<SelText>();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    void Store(const std::string& key, const std::string& value) {
        ASSERT_TRUE(platform::WriteProfileString("TextRec", key, value, wizard::WizardSettingsFile(state.startup.WindowsDir)));
    }
    std::string Stored(const std::string& key) const {
        return platform::ReadProfileString("TextRec", key, 81, wizard::WizardSettingsFile(state.startup.WindowsDir));
    }
};

TEST_F(TextDialog, ShowsTheStoredRecordOfItsPicture) {
    Store("beach.jpg_HEADER_1", "Second line");
    Store("beach.jpg_FontSize", " 28, 8");
    Store("beach.jpg_FontName", "No Such Font,Arial");
    Store("beach.jpg_Color", " 12,-1");
    Store("beach.jpg_Style_2", " 0, 1");
    Store("beach.jpg_Location", " 2, 1");
    SelText& dialog = Open("beach.jpg");
    EXPECT_FALSE(dialog.Label1->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.Header.Text[1]->text(), "Second line");
    EXPECT_EQ(dialog.Header.FontSize->Text(), " 28") << "every size of the list shows as stored";
    EXPECT_EQ(dialog.Footer.FontSize->Text(), " 8");
    EXPECT_EQ(dialog.Header.FontName->ListIndex(), 0) << "a font that is not installed selects the first entry";
    EXPECT_EQ(dialog.Footer.FontName->Text(), "Arial");
    EXPECT_EQ(dialog.Header.FontColor->Text(), "Light Red");
    EXPECT_EQ(dialog.Footer.FontColor->ListIndex(), -1);
    EXPECT_EQ(dialog.Footer.FontStyle[2]->Value(), 1);
    EXPECT_EQ(dialog.Header.Location->Text(), "Right Corner");

    // Left corner: the footer sample 10 twips from the thumbnail's left edge.
    dialog.Footer.Location->SetListIndex(1);
    EXPECT_EQ(dialog.Footer.sample->x(), platform::TwipsToPixels(120 + 10)) << "the area starts 120 twips into the frame";
}

TEST_F(TextDialog, OkStoresTheLinesAsTypedUnderThePictureItOpenedWith) {
    SelText& dialog = Open("beach.jpg");
    dialog.Header.Text[0]->setText("  Indented, with a comma  ");
    dialog.Footer.Text[2]->setText(QString(100, 'x'));
    dialog.Header.FontSize->SetListIndex(6);  // " 14"
    dialog.Footer.FontColor->SetText("Purple");  // typed, no entry
    dialog.Header.FontStyle[0]->SetValue(1);
    dialog.Command1->click();
    EXPECT_EQ(Loaded<SelText>(), nullptr);

    saver::ImageTextRecord read;
    wizard::ReadTextRecord(read, state.startup.WindowsDir, "beach.jpg");
    EXPECT_EQ(read.HeaderLines[0], "  Indented, with a comma  ");
    EXPECT_EQ(read.FooterLines[2], std::string(80, 'x')) << "a line holds what one read of a value holds";
    EXPECT_EQ(read.HeaderFontSize, 14);
    EXPECT_EQ(read.FooterColor, -1);
    EXPECT_EQ(read.HeaderStyle[0], 1);
    EXPECT_EQ(Stored("CommonTextFlag"), "0");
}

TEST_F(TextDialog, ASizeThatIsNoNumberIsRefusedAndClearAllThenCancelStoresNothing) {
    Store("beach.jpg_HEADER_0", "Kept");
    SelText& dialog = Open("beach.jpg");
    dialog.Footer.FontSize->SetText("big");
    dialog.Command1->click();
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("big"), std::string::npos);
    EXPECT_EQ(Loaded<SelText>(), &dialog) << "the dialog stays for the size to be mended";

    dialog.Command3->click();
    EXPECT_TRUE(dialog.Header.Text[0]->text().isEmpty());
    EXPECT_EQ(dialog.Footer.FontSize->Text(), "12");
    EXPECT_EQ(dialog.Header.FontColor->Text(), "Black");
    dialog.Command2->click();
    EXPECT_EQ(Stored("beach.jpg_HEADER_0"), "Kept");
}

TEST_F(TextDialog, WithoutAPictureTheCommonTextIsStored) {
    SelText& dialog = Open("");
    EXPECT_TRUE(dialog.Label1->isVisibleTo(&dialog));
    dialog.CommonText->SetValue(1);
    dialog.Header.Text[0]->setText("For every picture");
    dialog.Command1->click();
    EXPECT_EQ(Stored("Common_HEADER_0"), "For every picture");
    EXPECT_EQ(Stored("CommonTextFlag"), "1");
}

TEST_F(TextDialog, APictureWhoseNameCannotBeAKeyKeepsOnlyTheCommonText) {
    testsupport::SavePicture(temp, "pics/a=b.jpg", testsupport::FilledPicture(8, 8, 0xFF000000), "JPG");
    SelText& dialog = Open("a=b.jpg");
    dialog.Header.Text[0]->setText("Own line");
    dialog.Command1->click();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The name of " + temp.File("pics/a=b.jpg") +
                                                         " cannot carry texts or sounds of its own; rename the file first."});
    EXPECT_EQ(Loaded<SelText>(), &dialog);
    EXPECT_EQ(Stored("CommonTextFlag"), "");
    dialog.CommonText->SetValue(1);
    dialog.Command1->click();
    EXPECT_EQ(Stored("Common_HEADER_0"), "Own line");
}

}  // namespace
