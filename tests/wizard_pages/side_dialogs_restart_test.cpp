// The image-folder page's side dialogs across a restart of the wizard: what they stored shows again
// when they reopen, the page shows its folder and options again, and the destination page counts
// the sounds the build packs.
#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_file_list.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "saverlib/forms/file_chooser.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/test_sounds.h"
#include "tests/wizard_pages/settings_pages_fixture.h"
#include "wizard/core/project_record_file.h"
#include "wizard/pages/conf_sound_dialog.h"
#include "wizard/pages/cust_text_page.h"
#include "wizard/pages/destination_page.h"
#include "wizard/pages/int_update_page.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/sel_dir_page.h"
#include "wizard/pages/sel_text_dialog.h"
#include "wizard/pages/set_wp_dialog.h"
#include "wizard/pages/welcome_page.h"
#include "wizard/pages/wizard_startup.h"

#include <QTest>
#include <memory>

namespace {

using wizard::PageImage;

class SideDialogsAcrossRestart : public testsupport::SettingsPagesFixture {
protected:
    SideDialogsAcrossRestart() {
        std::filesystem::create_directories(temp.File("pics"));
        testsupport::SavePicture(temp, "pics/Sea.bmp", testsupport::FilledPicture(40, 30, 0xFF2040C0), "BMP");
        testsupport::SavePicture(temp, "pics/hills.bmp", testsupport::FilledPicture(30, 40, 0xFF20C040), "BMP");
        testsupport::WriteBytes(temp.File("sounds/surf.wav"), testsupport::WaveFile(testsupport::SquareWaveSamples(100)));
        state.settings.ImageDir = Pictures();
    }
    std::string Pictures() const { return temp.File("pics") + "/"; }
    PageImage Image(const std::string& name) const { return PageImage{temp.File("pics"), name}; }

    // One run of the wizard over the same files: its own state and forms.
    struct Run {
        explicit Run(SideDialogsAcrossRestart& test) : context{wizard, test.scheduler, forms} { wizard.startup = test.state.startup; }
        ~Run() {
            forms.End(0);
            DeleteUnloaded();
        }
        wizard::WizardContext wizard;
        wizard::WizardForms forms{[](int) {}};
        wizard::PagesContext context;
    };

    // Next on the image-folder page, then the destination page: its sound count and wallpaper line.
    // The welcome page's start-up, then its Next to the image-folder page.
    static wizard::SelDir& Start(Run& run) {
        wizard::ShowWelcomePage(run.context);
        QTest::mouseClick(run.forms.Get<wizard::Form1>()->OK_Butn, Qt::LeftButton);
        DeleteUnloaded();
        return *run.forms.Get<wizard::SelDir>();
    }
    static std::pair<QString, QString> DestinationAfterNext(Run& run) {
        QTest::mouseClick(run.forms.Get<wizard::SelDir>()->Command1, Qt::LeftButton);
        EXPECT_NE(run.forms.Get<wizard::IntUpdate>(), nullptr);
        wizard::ShowDestinationPage(run.context);
        const wizard::Form2* page = run.forms.Get<wizard::Form2>();
        return {page->Label12->Caption(), page->Label18->Caption()};
    }

    // A session that sets the picture project "Summer" aside for a projector road, whose pages
    // and build store the projector's name and folder in the project record.
    void BuildOnTheProjectorRoad() {
        temp.Write("pics/show.exe", "#!/bin/sh\nexit 0\n");
        std::filesystem::permissions(temp.File("pics/show.exe"), std::filesystem::perms::owner_all);
        Run projector(*this);
        projector.wizard.settings.ImageDir = Pictures();
        wizard::SelDir& page = Start(projector);
        projector.wizard.startup.Project.SaverName = "Summer";
        projector.wizard.startup.Project.InstallDir = "/opt/summer";
        page.FileTypes->SetListIndex(1);
        const QList<QListWidgetItem*> rows = page.File1->findItems("show.exe", Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        page.File1->SetListIndex(page.File1->row(rows.front()));
        QTest::mouseClick(page.Command1, Qt::LeftButton);
        ASSERT_NE(projector.forms.Get<wizard::CustText>(), nullptr);
        projector.wizard.startup.Project.SaverName = "Flash Show";
        projector.wizard.startup.Project.InstallDir = "/opt/flash";
        ASSERT_TRUE(wizard::SaveProjectRecord(projector.wizard.startup.Project, wizard::ProjectRecordPath(projector.wizard.startup)));
    }
};

TEST_F(SideDialogsAcrossRestart, ChoicesShowAgainAndTheDestinationCountsTheSoundsPacked) {
    {
        Run first(*this);
        first.wizard.settings.ImageDir = Pictures();
        Start(first).EnlargeImageCheck->SetValue(1);
        for (const char* name : {"hills.bmp", "Sea.bmp"}) {
            wizard::ShowTextDialog(first.context, Image(name));
            wizard::SelText* texts = first.forms.Get<wizard::SelText>();
            texts->Header.Text[0]->setText(QString("Over ") + name);
            texts->Command1->click();
            DeleteUnloaded();
        }
        wizard::ShowSoundDialog(first.context, Image("Sea.bmp"));
        wizard::ConfSound* sound = first.forms.Get<wizard::ConfSound>();
        sound->Text1->setText(QString::fromStdString(temp.File("sounds/surf.wav")));
        sound->Check2->SetValue(1);
        sound->Command1->click();
        wizard::ShowWallpaperDialog(first.context, Image("Sea.bmp"));
        wizard::SetWP* wallpaper = first.forms.Get<wizard::SetWP>();
        wallpaper->Check3->SetValue(1);
        wallpaper->Check2->SetValue(1);
        wallpaper->Command1->click();
        DeleteUnloaded();
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_EQ(DestinationAfterNext(first), std::make_pair(QString("1"), QString("Sea.bmp (Centered)")));
    }

    // Started again: the folder and its options come back from the project.
    Run second(*this);
    wizard::SelDir& page = Start(second);
    EXPECT_EQ(page.Chooser->Folder(), temp.File("pics"));
    EXPECT_EQ(page.EnlargeImageCheck->Value(), 1);
    for (const char* name : {"hills.bmp", "Sea.bmp"}) {
        wizard::ShowTextDialog(second.context, Image(name));
        wizard::SelText* texts = second.forms.Get<wizard::SelText>();
        EXPECT_EQ(texts->Header.Text[0]->text(), QString("Over ") + name);
        texts->Unload();
        DeleteUnloaded();
    }
    for (const char* name : {"Sea.bmp", "hills.bmp"}) {
        wizard::ShowSoundDialog(second.context, Image(name));
        wizard::ConfSound* sound = second.forms.Get<wizard::ConfSound>();
        const bool own = std::string(name) == "Sea.bmp";
        EXPECT_EQ(sound->Text1->text().toStdString(), own ? temp.File("sounds/surf.wav") : "") << name;
        EXPECT_EQ(sound->Check2->Value(), own ? 1 : 0) << name;
        EXPECT_TRUE(sound->Option1->Value()) << name;
        sound->Unload();
        DeleteUnloaded();
    }
    // The wallpaper is the project's too: the dialog shows it and Next keeps it unasked.
    wizard::ShowWallpaperDialog(second.context, Image("Sea.bmp"));
    wizard::SetWP* wallpaper = second.forms.Get<wizard::SetWP>();
    EXPECT_EQ(wallpaper->Check3->Value(), 1);
    EXPECT_EQ(wallpaper->Check2->Value(), 1);
    wallpaper->Unload();
    DeleteUnloaded();
    EXPECT_EQ(second.wizard.sound.SoundCount, 0) << "nothing read before Next";
    EXPECT_EQ(DestinationAfterNext(second), std::make_pair(QString("1"), QString("Sea.bmp (Centered)")));
    EXPECT_EQ(Stored("EnlargeImage"), Both("1"));
    EXPECT_EQ(second.wizard.sound.SoundImageName[0], "Sea.bmp");
    EXPECT_TRUE(messages.Texts().empty());
}

// A projector build stores the projector's name and folder in the project record; the picture
// project's, set aside for it, come back with the pictures after a restart.
TEST_F(SideDialogsAcrossRestart, ThePictureProjectComesBackAfterARestartOnTheProjectorRoad) {
    ASSERT_NO_FATAL_FAILURE(BuildOnTheProjectorRoad());
    Run second(*this);
    wizard::SelDir& page = Start(second);
    ASSERT_EQ(second.wizard.startup.Project.SaverName, "Flash Show");
    QTest::mouseClick(page.Command1, Qt::LeftButton);
    EXPECT_EQ(second.wizard.settings.FlashMode, 0);
    EXPECT_EQ(second.wizard.startup.Project.SaverName, "Summer");
    EXPECT_EQ(second.wizard.startup.Project.InstallDir, "/opt/summer");
    EXPECT_EQ(Stored("PictureProjectKept").second, "") << "given back, the picture project is no longer kept aside";
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts()[0];
}

// Back keeps what the image page shows as the other pages' Back does: in the files, for a restart.
// The user loses the image folder and its options chosen before Back when the wizard is closed.
TEST_F(SideDialogsAcrossRestart, TheImagePagesBackKeepsItsFolderAndOptionsAcrossARestart) {
    std::filesystem::create_directories(temp.File("pics/best"));
    testsupport::SavePicture(temp, "pics/best/Dune.bmp", testsupport::FilledPicture(40, 30, 0xFFC0A020), "BMP");
    {
        Run first(*this);
        first.wizard.settings.ImageDir = Pictures();
        QTest::mouseClick(Start(first).Command1, Qt::LeftButton);  // the project's folder, stored
        ASSERT_NE(first.forms.Get<wizard::IntUpdate>(), nullptr);
    }
    int enlarge = 0, reverse = 0;
    {
        Run second(*this);
        wizard::SelDir& page = Start(second);
        ASSERT_EQ(page.Chooser->Folder(), temp.File("pics"));
        page.Chooser->SetFolder(temp.File("pics/best"));
        enlarge = 1 - page.EnlargeImageCheck->Value();
        reverse = 1 - page.Check1->Value();
        page.EnlargeImageCheck->SetValue(enlarge);
        page.Check1->SetValue(reverse);
        QTest::mouseClick(page.Command4, Qt::LeftButton);
        DeleteUnloaded();
        ASSERT_NE(second.forms.Get<wizard::Form1>(), nullptr);
    }  // closed on the welcome page
    Run third(*this);
    wizard::SelDir& again = Start(third);
    EXPECT_EQ(again.Chooser->Folder(), temp.File("pics/best"));
    EXPECT_EQ(again.EnlargeImageCheck->Value(), enlarge);
    EXPECT_EQ(again.Check1->Value(), reverse);
}

// The user loses the picture project's name and installation folder when the wizard is closed
// right after the image page took the pictures back from a projector road.
TEST_F(SideDialogsAcrossRestart, ThePictureProjectTakenBackSurvivesARestartBeforeTheLaterPages) {
    ASSERT_NO_FATAL_FAILURE(BuildOnTheProjectorRoad());
    {
        Run pictures(*this);
        QTest::mouseClick(Start(pictures).Command1, Qt::LeftButton);
        ASSERT_EQ(pictures.wizard.startup.Project.SaverName, "Summer");
        ASSERT_NE(pictures.forms.Get<wizard::IntUpdate>(), nullptr);
    }  // closed on the next page, before any later Next
    Run third(*this);
    Start(third);
    EXPECT_EQ(third.wizard.startup.Project.SaverName, "Summer");
    EXPECT_EQ(third.wizard.startup.Project.InstallDir, "/opt/summer");
}

}  // namespace
