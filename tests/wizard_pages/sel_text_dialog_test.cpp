/*
 * Tests the dialog that edits a picture's header and footer lines, font sizes, names, colours,
 * styles and locations, kept under the "TextRec" section of the wizard settings file. The
 * TextDialog fixture sets the Windows and home folders and saves a 64 x 48 beach.jpg. Open shows
 * the dialog for a picture name, or for none when the name is empty, and Store and Stored write
 * and read raw keys of that section. Tests seed keys, open the dialog, act on its controls and on
 * Command1 (OK), Command2 (cancel) or Command3 (Clear All), then read the results back as raw keys
 * or through ReadTextRecord.
 */
#include "wizard/pages/sel_text_dialog.h"

#include "platform/files/profile_file.h"
#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/twips.h"
#include "saverlib/forms/preview_pane.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/screenshot.h"
#include "tests/wizard_pages/wizard_fixture.h"
#include "wizard/core/wizard_settings.h"

namespace {

using wizard::PageImage;
using wizard::SelText;

class TextDialog : public testsupport::WizardFixture {
protected:
    // Both folders get a trailing "/", and the settings file the dialog uses is built from
    // WindowsDir.
    TextDialog() {
        state.startup.WindowsDir = temp.WindowsFolder() + "/";
        state.startup.HomeDir = HomeFolder() + "/";
        std::filesystem::create_directories(temp.File("pics"));
        testsupport::SavePicture(temp, "pics/beach.jpg", testsupport::FilledPicture(64, 48, 0xFF3366CC), "JPG");
    }
    SelText& Open(const std::string& name) {
        // PageImage pairs the folder with the picture's name; an empty name opens the dialog with
        // no picture.
        wizard::ShowTextDialog(context, PageImage{temp.File("pics"), name});
        SelText* dialog = Loaded<SelText>();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    void Store(const std::string& key, const std::string& value) {
        // Store fails the test at once if the seeded key does not hold.
        ASSERT_TRUE(platform::WriteProfileString("TextRec", key, value, wizard::WizardSettingsFile(state.startup.WindowsDir)));
    }
    std::string Stored(const std::string& key) const {
        return platform::ReadProfileString("TextRec", key, 81, wizard::WizardSettingsFile(state.startup.WindowsDir));
    }
};

TEST_F(TextDialog, ShowsTheStoredRecordOfItsPicture) {
    // Keys are the picture name plus a suffix. FontSize, Color, Style_n and Location each hold the
    // header value, a comma, then the footer value, so " 2, 1" sets the header location to 2 and
    // the footer location to 1.
    Store("beach.jpg_HEADER_1", "Second line");
    Store("beach.jpg_FontSize", " 28, 8");
    Store("beach.jpg_FontName", "No Such Font,Arial");
    Store("beach.jpg_Color", " 12,-1");
    Store("beach.jpg_Style_2", " 0, 1");
    Store("beach.jpg_Location", " 2, 1");
    SelText& dialog = Open("beach.jpg");
    // Label1 shows only when no picture is given.
    EXPECT_FALSE(dialog.Label1->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.Header.Text[1]->text(), "Second line");
    // Sizes show with the leading space they were stored with.
    EXPECT_EQ(dialog.Header.FontSize->Text(), " 28") << "every size of the list shows as stored";
    EXPECT_EQ(dialog.Footer.FontSize->Text(), " 8");
    // A font that is not installed is kept as typed text with no list index.
    EXPECT_EQ(dialog.Header.FontName->Text(), "No Such Font") << "a font that is not installed shows as stored";
    EXPECT_EQ(dialog.Header.FontName->ListIndex(), -1);
    EXPECT_EQ(dialog.Footer.FontName->Text(), "Arial");
    // Colour 12 shows as "Light Red". The footer's -1 matches no entry, so its index is -1.
    EXPECT_EQ(dialog.Header.FontColor->Text(), "Light Red");
    EXPECT_EQ(dialog.Footer.FontColor->ListIndex(), -1);
    // Style_2's second value, 1, ticks the footer's third style box.
    EXPECT_EQ(dialog.Footer.FontStyle[2]->Value(), 1);
    EXPECT_EQ(dialog.Header.Location->Text(), "Right Corner");

}

// The samples stand where the saver prints on the picture: on the thumbnail, not the preview box.
TEST_F(TextDialog, TheSamplesArePlacedOnTheFittedThumbnail) {
    // A 20 x 60 bitmap gives a narrow, tall thumbnail.
    testsupport::SavePicture(temp, "pics/tower.bmp", testsupport::FilledPicture(20, 60, 0xFF3366CC), "BMP");
    SelText& dialog = Open("tower.bmp");
    // 300 x 900 twips, never enlarged, centred in the 2535 x 1965 box that starts 120 twips into the frame.
    const QRect thumbnail(120 + (2535 - 300) / 2, 120 + (1965 - 900) / 2, 300, 900);
    // (2535 - 300) / 2 is 1117 and (1965 - 900) / 2 is 532, so the thumbnail's corner lies at
    // 1237, 652 twips.
    ASSERT_EQ(dialog.Picture1->ThumbnailBox(), thumbnail);
    // The picture widget sits at the thumbnail's corner, converted to pixels, at its own 20 x 60
    // size.
    EXPECT_EQ(dialog.Picture1->Picture1()->geometry(), QRect(platform::TwipsToPixels(thumbnail.left()),
                                                             platform::TwipsToPixels(thumbnail.top()), 20, 60));
    const auto twips = [](int pixels) { return platform::PixelsToTwips(pixels); };
    platform::FormLabel& header = *dialog.Header.sample;
    platform::FormLabel& footer = *dialog.Footer.sample;
    // Location 0 centres the header, 1 insets it 10 twips from the left and 2 insets it 10 twips
    // from the right. The header's top meets the thumbnail's top, and the footer's bottom sits 10
    // twips above the thumbnail's bottom.
    const struct {
        int location;
        int left;  // of the header sample, twips in the thumbnail
    } cases[] = {
        {0, thumbnail.width() / 2 - twips(header.width()) / 2},
        {1, 10},
        {2, thumbnail.width() - twips(header.width()) - 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        dialog.Header.Location->SetListIndex(c.location);
        dialog.Footer.Location->SetListIndex(c.location);
        EXPECT_EQ(header.pos(), QPoint(platform::TwipsToPixels(thumbnail.left() + c.left), platform::TwipsToPixels(thumbnail.top())));
        EXPECT_EQ(footer.y(), platform::TwipsToPixels(thumbnail.top() + thumbnail.height() - twips(footer.height()) - 10));
    }
    EXPECT_TRUE(test_support::SaveScreenshot(dialog, "wizard_sel_text_tall"));
    // Large samples beside a narrow thumbnail stay whole inside the frame.
    for (SelText::TextBlockControls* block : {&dialog.Header, &dialog.Footer}) {
        // A large size and the first style box widen both samples beyond the 300-twip thumbnail.
        block->FontSize->SetListIndex(22);  // " 30"
        block->FontStyle[0]->SetValue(1);
    }
    // In the left and right corners, each sample must stay wholly inside the frame, even where
    // that pushes it past the thumbnail.
    for (int location : {1, 2}) {
        dialog.Footer.Location->SetListIndex(location);
        dialog.Header.Location->SetListIndex(location);
        for (platform::FormLabel* sample : {&header, &footer})
            EXPECT_TRUE(QRect(QPoint(0, 0), dialog.Picture1->size()).contains(sample->geometry()))
                << location << " " << sample->objectName().toStdString();
    }
    EXPECT_TRUE(test_support::SaveScreenshot(dialog, "wizard_sel_text_large"));

    // The comma expression unloads the dialog, deletes it and reopens it with no picture, all in
    // one statement.
    SelText& none = (dialog.Unload(), DeleteUnloaded(), Open(""));
    // With no picture the box starts at 120, 120 and keeps its full 2535 x 1965 size.
    EXPECT_EQ(none.Picture1->ThumbnailBox(), QRect(120, 120, 2535, 1965)) << "without a picture the samples use the box";
}

TEST_F(TextDialog, OkStoresTheLinesAsTypedUnderThePictureItOpenedWith) {
    SelText& dialog = Open("beach.jpg");
    // Leading and trailing spaces and the comma must survive storage as typed.
    dialog.Header.Text[0]->setText("  Indented, with a comma  ");
    // The 100 characters are read back as 80.
    dialog.Footer.Text[2]->setText(QString(100, 'x'));
    dialog.Header.FontSize->SetListIndex(6);  // " 14"
    // A typed colour that matches no list entry is stored as -1.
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
    // OK for a picture writes CommonTextFlag as "0".
    EXPECT_EQ(Stored("CommonTextFlag"), "0");
}

TEST_F(TextDialog, ASizeThatIsNoNumberIsRefusedAndClearAllThenCancelStoresNothing) {
    Store("beach.jpg_HEADER_0", "Kept");
    SelText& dialog = Open("beach.jpg");
    // A size that is not a number makes OK refuse, and the message quotes the bad text.
    dialog.Footer.FontSize->SetText("big");
    dialog.Command1->click();
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("big"), std::string::npos);
    EXPECT_EQ(Loaded<SelText>(), &dialog) << "the dialog stays for the size to be mended";

    // Clear All empties the lines and resets the size to "12", with no leading space, and the
    // colour to Black.
    dialog.Command3->click();
    EXPECT_TRUE(dialog.Header.Text[0]->text().isEmpty());
    EXPECT_EQ(dialog.Footer.FontSize->Text(), "12");
    EXPECT_EQ(dialog.Header.FontColor->Text(), "Black");
    // Cancelling after Clear All writes nothing, so the seeded line is still "Kept".
    dialog.Command2->click();
    EXPECT_EQ(Stored("beach.jpg_HEADER_0"), "Kept");
}

TEST_F(TextDialog, WithoutAPictureTheCommonTextIsStored) {
    SelText& dialog = Open("");
    EXPECT_TRUE(dialog.Label1->isVisibleTo(&dialog));
    dialog.CommonText->SetValue(1);
    dialog.Header.Text[0]->setText("For every picture");
    dialog.Command1->click();
    // With the box ticked, the line goes under a Common_ key and the flag becomes "1".
    EXPECT_EQ(Stored("Common_HEADER_0"), "For every picture");
    EXPECT_EQ(Stored("CommonTextFlag"), "1");
}

TEST_F(TextDialog, APictureWhoseNameCannotBeAKeyKeepsOnlyTheCommonText) {
    // A "=" in the name keeps it from being a key.
    testsupport::SavePicture(temp, "pics/a=b.jpg", testsupport::FilledPicture(8, 8, 0xFF000000), "JPG");
    SelText& dialog = Open("a=b.jpg");
    dialog.Header.Text[0]->setText("Own line");
    dialog.Command1->click();
    // OK refuses the picture's own texts by full path, keeps the dialog open and leaves the flag
    // unwritten.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The name of " + temp.File("pics/a=b.jpg") +
                                                         " cannot carry texts or sounds of its own; rename the file first."});
    EXPECT_EQ(Loaded<SelText>(), &dialog);
    EXPECT_EQ(Stored("CommonTextFlag"), "");
    // Ticking the common box lets the same OK store the line as common text.
    dialog.CommonText->SetValue(1);
    dialog.Command1->click();
    EXPECT_EQ(Stored("Common_HEADER_0"), "Own line");
}

// A picture's own texts survive the common ones: shown while the box is ticked, never written over.
TEST_F(TextDialog, ThePicturesOwnTextsOutliveTheCommonText) {
    // The name holds non-ASCII bytes and spaces.
    const std::string ete = "\xC3\x89t\xC3\xA9 \xC3\xA0 Paris.jpg";
    testsupport::SavePicture(temp, "pics/" + ete, testsupport::FilledPicture(32, 24, 0xFF112233), "JPG");
    const std::vector<std::pair<std::string, std::string>> own{
        {ete + "_HEADER_0", "Paris"}, {ete + "_FOOTER_1", "Summer"}, {ete + "_FontSize", "24, 24"}, {ete + "_Color", "4, 9"}};
    // The picture's own header, footer, size and colour keys are seeded before any common text
    // exists.
    for (const auto& [key, value] : own) Store(key, value);

    SelText& beach = Open("beach.jpg");
    // This run through beach.jpg creates the common text and sets the flag to "1".
    beach.CommonText->SetValue(1);
    beach.Footer.Text[0]->setText("For every picture");
    beach.Command1->click();
    ASSERT_EQ(Stored("CommonTextFlag"), "1");

    SelText& shown = Open(ete);
    // With the flag at "1", another picture opens with the box ticked and shows the common text.
    EXPECT_EQ(shown.CommonText->Value(), 1);
    EXPECT_EQ(shown.Footer.Text[0]->text(), "For every picture") << "the common text shows while it applies";
    shown.Command1->click();
    // OK with no edits leaves each of the picture's own values as seeded.
    for (const auto& [key, value] : own) EXPECT_EQ(Stored(key), value) << "OK without edits keeps " << key;

    SelText& cleared = Open(ete);
    // Unticking shows the stored own values: size "24" shows as " 24", and colour 9 shows as
    // "Light Blue".
    cleared.CommonText->SetValue(0);
    EXPECT_EQ(cleared.Header.Text[0]->text(), "Paris") << "the picture's own lines come back with the box cleared";
    EXPECT_EQ(cleared.Footer.Text[1]->text(), "Summer");
    EXPECT_EQ(cleared.Header.FontSize->Text(), " 24");
    EXPECT_EQ(cleared.Footer.FontColor->Text(), "Light Blue");
    // OK with the box cleared writes the flag as "0" but keeps the Common_ key.
    cleared.Command1->click();
    EXPECT_EQ(Stored("CommonTextFlag"), "0");
    for (const auto& [key, value] : own) EXPECT_EQ(Stored(key), value) << key;
    EXPECT_EQ(Stored("Common_FOOTER_0"), "For every picture") << "and the common text waits for the box";

    SelText& edited = Open(ete);
    edited.Header.Text[0]->setText("Paris in August");
    // An own edit made before ticking survives ticking, and OK stores it together with the common
    // text.
    edited.CommonText->SetValue(1);
    EXPECT_EQ(edited.Footer.Text[0]->text(), "For every picture");
    edited.Command1->click();
    EXPECT_EQ(Stored(ete + "_HEADER_0"), "Paris in August") << "an edit of the picture's own texts is kept";
    EXPECT_EQ(Stored("CommonTextFlag"), "1");
}

// The settings files match keys without regard to case: a case twin's keys are the other's.
TEST_F(TextDialog, ACaseTwinShowsNoneOfTheOthersTexts) {
    // Only the lower-case name has a stored line; the upper-case twin is saved beside it.
    Store("beach.jpg_HEADER_0", "The beach's own");
    testsupport::SavePicture(temp, "pics/Beach.jpg", testsupport::FilledPicture(8, 8, 0xFF000000), "JPG");
    for (const char* name : {"Beach.jpg", "beach.jpg"}) {
        SelText& dialog = Open(name);
        EXPECT_TRUE(dialog.Header.Text[0]->text().isEmpty()) << name;
        dialog.Header.Text[0]->setText("Mine");
        dialog.Command1->click();
        // For each twin, OK refuses with a message and the dialog stays, so neither name writes
        // over the other's keys.
        EXPECT_EQ(Loaded<SelText>(), &dialog) << "OK says the name cannot carry texts of its own";
        dialog.Unload();
        DeleteUnloaded();
    }
    EXPECT_EQ(messages.Texts().size(), 2u);
    // The two refusals leave the lower-case name's own line untouched.
    EXPECT_EQ(Stored("beach.jpg_HEADER_0"), "The beach's own");
}

// The box only picks which texts show: ticking and unticking again before OK loses nothing.
TEST_F(TextDialog, TickingAndUntickingTheBoxKeepsWhatWasTypedForThePicture) {
    SelText& dialog = Open("beach.jpg");
    dialog.Header.Text[0]->setText("Typed for the beach");
    dialog.CommonText->SetValue(1);
    EXPECT_EQ(dialog.Header.Text[0]->text(), "Typed for the beach") << "the first common text starts from the typed one";
    dialog.CommonText->SetValue(0);
    EXPECT_EQ(dialog.Header.Text[0]->text(), "Typed for the beach");
    dialog.Command1->click();
    EXPECT_EQ(Stored("beach.jpg_HEADER_0"), "Typed for the beach");
    EXPECT_EQ(Stored("Common_HEADER_0"), "") << "no common text was made";
    EXPECT_EQ(Stored("CommonTextFlag"), "0");

    SelText& again = Open("beach.jpg");
    again.CommonText->SetValue(1);
    again.Header.Text[1]->setText("For every picture");
    again.CommonText->SetValue(0);
    EXPECT_EQ(again.Header.Text[0]->text(), "Typed for the beach");
    EXPECT_TRUE(again.Header.Text[1]->text().isEmpty());
    again.Command1->click();
    EXPECT_EQ(Stored("beach.jpg_HEADER_1"), "");
    EXPECT_EQ(Stored("Common_HEADER_1"), "For every picture") << "an edit of the common text stays with it";
}

// A line cut at the box's length ends on a whole character, never on half of one.
// The user's header ends in a "?" on the photo when its last emoji did not fit in the box.
TEST_F(TextDialog, ALineCutToTheBoxEndsOnAWholeCharacter) {
    // The emoji is two UTF-16 units, so 79 'x' plus the emoji is 81 units. A cut at the 80 seen
    // earlier would fall between the pair.
    const QString sunrise = QString::fromUtf8("\xF0\x9F\x8C\x85");  // two UTF-16 units
    SelText& dialog = Open("beach.jpg");
    dialog.Header.Text[0]->setText(QString(79, 'x') + sunrise);
    dialog.Command1->click();
    saver::ImageTextRecord read;
    wizard::ReadTextRecord(read, state.startup.WindowsDir, "beach.jpg");
    const std::string& line = read.HeaderLines[0];
    EXPECT_TRUE(line == std::string(79, 'x') || line == std::string(79, 'x') + sunrise.toStdString()) << line;
}

// Only a loop flag's sound key is shared by "Flag1_" & a name: the texts' keys of both differ.
// The user loses a picture's own texts once a photo named Flag1_ and its name joins the folder.
TEST_F(TextDialog, AFlag1NamesakeLeavesBothPicturesTheirOwnTexts) {
    Store("beach.jpg_HEADER_0", "The beach's own");
    // A file named Flag1_ plus another picture's name shares only that picture's loop-flag sound
    // key.
    testsupport::SavePicture(temp, "pics/Flag1_beach.jpg", testsupport::FilledPicture(8, 8, 0xFF000000), "JPG");
    SelText& beach = Open("beach.jpg");
    EXPECT_EQ(beach.Header.Text[0]->text(), "The beach's own");
    // Cancel closes beach.jpg without writing.
    beach.Command2->click();
    SelText& flagged = Open("Flag1_beach.jpg");
    flagged.Header.Text[0]->setText("Flag's own");
    flagged.Command1->click();
    EXPECT_EQ(Loaded<SelText>(), nullptr);
    // The Flag1_ name is accepted with no message, and each picture keeps its own line.
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(Stored("Flag1_beach.jpg_HEADER_0"), "Flag's own");
    EXPECT_EQ(Stored("beach.jpg_HEADER_0"), "The beach's own");
}

// A bracket inside a name reads back whole as a key; only one that starts the key would not.
// The user cannot give texts to "Plage [2].jpg" without renaming the photo.
TEST_F(TextDialog, ANameWithBracketsInsideCarriesItsOwnTexts) {
    // One bracket sits inside the name and another comes with a semicolon; neither starts the key.
    for (const std::string name : {"Plage [2].jpg", "Sunset [HDR] ;final.jpg"}) {
        testsupport::SavePicture(temp, "pics/" + name, testsupport::FilledPicture(8, 8, 0xFF000000), "JPG");
        SelText& dialog = Open(name);
        dialog.Header.Text[0]->setText("Own line");
        dialog.Command1->click();
        EXPECT_EQ(Loaded<SelText>(), nullptr) << name;
        saver::ImageTextRecord read;
        wizard::ReadTextRecord(read, state.startup.WindowsDir, name);
        EXPECT_EQ(read.HeaderLines[0], "Own line") << name;
        // If OK left the dialog open, it is unloaded so the next name starts clean.
        if (Loaded<SelText>()) Loaded<SelText>()->Unload();
        DeleteUnloaded();
    }
    EXPECT_TRUE(messages.Texts().empty());
}

// A size or font typed into the boxes that take typing outlives an edit of another line.
// The user loses a picture's typed size or font when mending a line of it later.
TEST_F(TextDialog, ATypedSizeOrFontOutlivesAnEditOfAnotherLine) {
    SelText& typed = Open("beach.jpg");
    // The size and font are typed into the boxes rather than chosen from their lists.
    typed.Footer.FontSize->SetText("36");
    typed.Header.FontName->SetText("Hand Lettering Not Installed");
    typed.Header.Text[0]->setText("Beach");
    typed.Command1->click();
    saver::ImageTextRecord read;
    wizard::ReadTextRecord(read, state.startup.WindowsDir, "beach.jpg");
    ASSERT_EQ(read.FooterFontSize, 36) << "OK takes the typed size";
    ASSERT_EQ(read.HeaderFontName, "Hand Lettering Not Installed");

    // Reopening the dialog and editing one line must not reset the typed size and font to list
    // entries.
    SelText& mended = Open("beach.jpg");
    mended.Header.Text[0]->setText("Beach at dawn");
    mended.Command1->click();
    wizard::ReadTextRecord(read, state.startup.WindowsDir, "beach.jpg");
    EXPECT_EQ(read.HeaderLines[0], "Beach at dawn");
    EXPECT_EQ(read.FooterFontSize, 36);
    EXPECT_EQ(read.HeaderFontName, "Hand Lettering Not Installed");
}

// Clear All clears the texts on screen; those of the group that does not show stay stored.
TEST_F(TextDialog, ClearAllWhileTheCommonTextShowsKeepsThePicturesOwn) {
    // The picture's own line and size are seeded together with common text and a flag of " 1".
    Store("beach.jpg_HEADER_0", "Own line");
    Store("beach.jpg_FontSize", " 24, 24");
    Store("Common_FOOTER_0", "For every picture");
    Store("CommonTextFlag", " 1");
    SelText& dialog = Open("beach.jpg");
    ASSERT_EQ(dialog.Footer.Text[0]->text(), "For every picture");
    // Clear All unticks the box, which brings the picture's own texts back on screen.
    dialog.Command3->click();
    EXPECT_EQ(dialog.CommonText->Value(), 0);
    EXPECT_EQ(dialog.Header.Text[0]->text(), "Own line") << "the unticked box shows the picture's own texts";
    dialog.Command1->click();
    EXPECT_EQ(Stored("CommonTextFlag"), "0");
    // OK clears the stored common line and writes the flag as "0", and the picture's own keys keep
    // their values.
    EXPECT_EQ(Stored("Common_FOOTER_0"), "");
    EXPECT_EQ(Stored("beach.jpg_HEADER_0"), "Own line");
    EXPECT_EQ(Stored("beach.jpg_FontSize"), "24, 24");
}

}  // namespace
