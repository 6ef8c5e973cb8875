/*
 * Tests the wallpaper dialog. Each test opens it through ShowWallpaperDialog for a picture name in
 * the pics folder, sets its check boxes, and clicks OK (Command1) or Cancel (Command2). It then
 * reads back the keys stored in the saver's settings file in the home folder and in the wizard's
 * file in the Windows folder, along with state.startup.WallpaperConfirmed. The fixture leaves one
 * real picture and one non-picture in pics, so both an accepted and a refused wallpaper can be
 * tried. Each reopen follows a DeleteUnloaded.
 */
#include "wizard/pages/set_wp_dialog.h"

#include "platform/files/profile_file.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_label.h"
#include "saverlib/forms/preview_pane.h"
#include "tests/support/picture_fixtures.h"
#include "tests/wizard_pages/wizard_fixture.h"
#include "wizard/core/saver_key_writers.h"

#include <QLabel>

namespace {

using wizard::PageImage;
using wizard::SetWP;

class WallpaperDialog : public testsupport::WizardFixture {
protected:
    WallpaperDialog() {
        state.startup.WindowsDir = temp.WindowsFolder() + "/";
        state.startup.HomeDir = HomeFolder() + "/";
        std::filesystem::create_directories(temp.File("pics"));
        // A real JPG, so the dialog has a picture to preview (the first test expects Picture1
        // visible).
        testsupport::SavePicture(temp, "pics/beach.jpg", testsupport::FilledPicture(64, 48, 0xFF3366CC), "JPG");
        // Holds text, not video; the tests use it only as a name the dialog must refuse as a
        // wallpaper.
        temp.Write("pics/clip.avi", "not a clip");
    }
    // Shows the dialog for name inside pics and returns the SetWP form that is then loaded.
    SetWP& Open(const std::string& name) {
        wizard::ShowWallpaperDialog(context, PageImage{temp.File("pics"), name});
        SetWP* dialog = Loaded<SetWP>();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // Reads key from the GLOWMAR section of GLOWMAR.INI in the home folder, up to 81 characters;
    // an absent key reads as "", which the expectations below rely on.
    std::string SaverKey(const std::string& key) const {
        return platform::ReadProfileString("GLOWMAR", key, 81, HomeFile("GLOWMAR.INI"));
    }
    // Same read for the PELMORA section of pelmora.ini in the Windows folder.
    std::string WizardKey(const std::string& key) const {
        return platform::ReadProfileString("PELMORA", key, 81, temp.WindowsFolder() + "/pelmora.ini");
    }
};

// Check3 decides whether the file name is stored. Check1 and Check2 give WPCreateType and
// WPTileOption "1" in both files. Check4 is left unticked, so WPEnlargeFlag is "0".
TEST_F(WallpaperDialog, OkStoresThePictureItOpenedWithAndTheOptionsInBothFiles) {
    SetWP& dialog = Open("beach.jpg");
    EXPECT_TRUE(dialog.Frame2->Picture1()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.Label1->isVisibleTo(&dialog));
    dialog.Check3->SetValue(1);
    dialog.Check1->SetValue(1);
    dialog.Check2->SetValue(1);
    dialog.Command1->click();
    // OK with a successful write unloads the dialog and sets WallpaperConfirmed to -1.
    EXPECT_EQ(Loaded<SetWP>(), nullptr);
    EXPECT_EQ(state.startup.WallpaperConfirmed, -1);
    EXPECT_EQ(SaverKey("WPFileName"), "beach.jpg");
    EXPECT_EQ(WizardKey("WPFileName"), "") << "the file name goes into the saver's file alone";
    for (const char* key : {"WPCreateType", "WPTileOption"}) {
        EXPECT_EQ(SaverKey(key), "1") << key;
        EXPECT_EQ(WizardKey(key), "1") << key;
    }
    EXPECT_EQ(SaverKey("WPEnlargeFlag"), "0");
    DeleteUnloaded();

    // Reopened, the same choices show.
    SetWP& again = Open("beach.jpg");
    // The boxes are filled back from the stored keys.
    EXPECT_EQ(again.Check3->Value(), 1);
    EXPECT_EQ(again.Check1->Value(), 1);
    EXPECT_EQ(again.Check2->Value(), 1);
    EXPECT_EQ(again.Check4->Value(), 0);
    again.Command2->click();
    DeleteUnloaded();
    EXPECT_EQ(Open("other.jpg").Check3->Value(), 0) << "the stored name is another picture's";
}

// WPFileName is set to the same name first, so Check3 stays unticked even when the stored name
// matches the one opened. show.exe does not exist in pics.
TEST_F(WallpaperDialog, AClipOrNoFileCannotBecomeTheWallpaperAndItsBoxNeverShowsTicked) {
    for (const char* name : {"clip.avi", "", "show.exe"}) {
        state.settings.WPFileName = name;
        SetWP& dialog = Open(name);
        EXPECT_FALSE(dialog.Check3->isEnabled()) << name;
        EXPECT_EQ(dialog.Check3->Value(), 0) << name;
        EXPECT_TRUE(dialog.Label1->isVisibleTo(&dialog)) << name;
        // Only Check4 is ticked, so WPEnlargeFlag is still stored while no file name is.
        dialog.Check4->SetValue(1);
        dialog.Command1->click();
        EXPECT_EQ(SaverKey("WPFileName"), "") << name;
        EXPECT_EQ(SaverKey("WPEnlargeFlag"), "1") << name;
        DeleteUnloaded();
    }
}

TEST_F(WallpaperDialog, CancelStoresNothingAndAFailedWriteKeepsTheDialogOpen) {
    SetWP& dialog = Open("beach.jpg");
    dialog.Check2->SetValue(1);
    dialog.Command2->click();
    EXPECT_EQ(state.startup.WallpaperConfirmed, 0);
    EXPECT_EQ(SaverKey("WPCreateType"), "");
    DeleteUnloaded();

    // The home folder does not exist, so the write to GLOWMAR.INI fails. The test expects one
    // message naming that folder and the dialog still loaded.
    state.startup.HomeDir = temp.File("missing") + "/";
    SetWP& failing = Open("beach.jpg");
    failing.Command1->click();
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find(temp.File("missing")), std::string::npos) << messages.Texts()[0];
    EXPECT_EQ(Loaded<SetWP>(), &failing);
    EXPECT_EQ(state.startup.WallpaperConfirmed, 0);
}

// Two names are refused as the wallpaper file name: one with '=', which separates key from value
// in a profile line, and one with a twin that differs only in letter case.
TEST_F(WallpaperDialog, APictureWhoseNameCannotBeAKeyIsNotTakenAsTheWallpaper) {
    for (const char* name : {"Beach.JPG", "a=b.jpg"})
        testsupport::SavePicture(temp, std::string("pics/") + name, testsupport::FilledPicture(8, 8, 0xFF000000), "JPG");
    for (const char* name : {"beach.jpg", "a=b.jpg"}) {  // beach.jpg has a twin in another case
        // Messages are counted before each open, so each pass checks for exactly one new message.
        const std::size_t shown = messages.Texts().size();
        SetWP& dialog = Open(name);
        dialog.Check3->SetValue(1);
        dialog.Command1->click();
        ASSERT_EQ(messages.Texts().size(), shown + 1) << name;
        EXPECT_NE(messages.Texts().back().find(temp.File(std::string("pics/") + name)), std::string::npos);
        EXPECT_EQ(Loaded<SetWP>(), &dialog);
        EXPECT_EQ(SaverKey("WPFileName"), "");
        EXPECT_EQ(state.startup.WallpaperConfirmed, 0);
        // With Check3 cleared, OK stores the remaining options and succeeds.
        dialog.Check3->SetValue(0);
        dialog.Command1->click();
        EXPECT_EQ(state.startup.WallpaperConfirmed, -1) << "without the picture the other options are stored";
        // Reset so the next pass can again expect 0 after a refused OK.
        state.startup.WallpaperConfirmed = 0;
        DeleteUnloaded();
    }
}

}  // namespace
