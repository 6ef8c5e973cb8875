#include "platform/forms/form_button.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "saverlib/forms/file_chooser.h"
#include "tests/support/disk_drive.h"
#include "tests/wizard_pages/build_fixture.h"
#include "wizard/pages/destination_browser.h"
#include "wizard/pages/destination_page.h"
#include "wizard/pages/status_win.h"
#include "wizard/pages/welcome_page.h"

#include <QTimer>
#include <filesystem>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace wizard;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Where a build goes: the page's one destination, fixed while the build runs.
class BuildDestination : public testsupport::BuildSequence {
protected:
    BuildDestination() { temp.Write("base/xcdsfx32.bin", "#!/bin/sh\n"); }

    // The package's names, of a folder or listed in an archive.
    std::vector<std::string> Elsewhere() const {
        return fs::exists(temp.File("elsewhere")) ? Names(temp.File("elsewhere")) : std::vector<std::string>{};
    }

    // Runs during the copying, once some files are staged.
    void MidBuild(std::function<void()> step) {
        QObject::disconnect(&watch_, &QTimer::timeout, nullptr, nullptr);  // an earlier build's step holds its page
        watch_.callOnTimeout([this, step] {
            if (!Loaded<StatusWin>() || state.build.CurFile < 4) return;
            watch_.stop();
            step();
        });
        watch_.start(0);
    }

    QTimer watch_;
};

// The browser was opened before Create and its OK pressed while the files were copied.
TEST_F(BuildDestination, ABrowserLeftOpenCannotRedirectARunningBuild) {
    fs::create_directories(temp.File("elsewhere"));
    for (DestinationKind kind : {DestinationKind::Directory, DestinationKind::SelfExtracting}) {
        SCOPED_TRACE(static_cast<int>(kind));
        fs::remove_all(Output());
        Form2& page = Open(kind);
        page.BrowseBtn->click();
        MidBuild([&] {
            if (Form3* browser = Loaded<Form3>()) {
                browser->Chooser->SetFolder(temp.File("elsewhere"));
                browser->Command1->click();
            }
            page.SetDestination(temp.File("elsewhere"), "");
        });
        page.Command1->click();
        EXPECT_TRUE(messages.Shown().empty()) << messages.Texts()[0];
        EXPECT_TRUE(Elsewhere().empty()) << ::testing::PrintToString(Elsewhere());
        EXPECT_TRUE(fs::exists(Output() + (kind == DestinationKind::Directory ? "/GLOWMAR/setup.lst" : "/glowmar.exe")));
        EXPECT_EQ(Visible<StatusWin>()->windowTitle(), "Screen Saver Creation Complete");
        forms.End(0);
        DeleteUnloaded();
    }
}

// A file that leaves the staged package before it is packed makes the build say so, not "complete".
TEST_F(BuildDestination, APackageThatLacksAFileIsNotReportedComplete) {
    Form2& page = Open(DestinationKind::SelfExtracting);
    MidBuild([&] {
        for (const auto& entry : fs::directory_iterator(Output()))
            if (entry.path().filename().string().starts_with("sstemp")) fs::remove(entry.path() / "setup.exe");
    });
    page.Command1->click();
    ASSERT_EQ(messages.Shown().size(), 1u) << ::testing::PrintToString(messages.Texts());
    EXPECT_THAT(messages.Shown()[0].text, HasSubstr("lacks these files of the package:\rsetup.exe"));
    EXPECT_FALSE(fs::exists(Output() + "/glowmar.exe"));
    EXPECT_EQ(Loaded<StatusWin>(), nullptr);
    EXPECT_NE(Visible<Form1>(), nullptr);
}

// What the page shows is where the build goes, after a browse and a kind picked again.
TEST_F(BuildDestination, AKindPickedAgainGoesBackToItsShownDefault) {
    fs::create_directories(temp.File("elsewhere"));
    Form2& page = Open(DestinationKind::SelfExtracting);
    page.BrowseBtn->click();
    Form3* browser = Visible<Form3>();
    browser->Chooser->SetFolder(temp.File("elsewhere"));
    browser->Command1->click();
    DeleteUnloaded();
    EXPECT_EQ(page.Label13->Caption().toStdString(), temp.File("elsewhere") + "/glowmar.exe");
    EXPECT_EQ(state.build.BuildDir, temp.File("elsewhere"));

    // A browser of the EXE kind goes when the kind changes.
    page.BrowseBtn->click();
    page.DestList->SetListIndex(static_cast<int>(DestinationKind::Directory));
    DeleteUnloaded();
    EXPECT_EQ(Loaded<Form3>(), nullptr);
    page.DestList->SetListIndex(static_cast<int>(DestinationKind::SelfExtracting));
    EXPECT_EQ(page.Label13->Caption().toStdString(), Output() + "/glowmar.exe");
    page.Command1->click();
    EXPECT_TRUE(messages.Shown().empty()) << messages.Texts()[0];
    EXPECT_TRUE(fs::exists(Output() + "/glowmar.exe"));
    EXPECT_TRUE(Elsewhere().empty());
}

// The browser opens at the wizard's folder: an installer file built there mixes with nothing,
// while a package folder there would hold the home folder's files beside its own.
TEST_F(BuildDestination, TheBrowsersDefaultFolderTakesAnInstallerFile) {
    Form2& page = Open(DestinationKind::SelfExtracting);
    page.BrowseBtn->click();
    Visible<Form3>()->Command1->click();
    EXPECT_EQ(state.build.BuildDir, BaseFolder());
    page.Command1->click();
    EXPECT_TRUE(messages.Shown().empty()) << messages.Texts()[0];
    EXPECT_TRUE(fs::exists(BaseFolder() + "/glowmar.exe"));
    EXPECT_TRUE(NoStaging(BaseFolder()));
    forms.End(0);
    DeleteUnloaded();

    Form2& again = Open(DestinationKind::Cd);
    again.SetDestination(HomeFolder(), "");
    again.Command1->click();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_THAT(messages.Shown()[0].text, HasSubstr("the wizard's home folder"));
}

// Staging folders and part files of builds whose process is gone; anything else stays.
TEST_F(BuildDestination, ALaterBuildRemovesWhatKilledBuildsLeft) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child);
    const std::string alive = std::to_string(::getppid());
    fs::create_directories(Output() + "/sstemp7/.pelmora-build-" + gone);
    temp.Write("base/output/sstemp7/one.jpg", "staged");
    temp.Write("base/output/glowmar.exe.part" + gone, "half an installer");
    temp.Write("base/output/glowmar.zip.part" + gone, "half a zip");
    temp.Write("base/output/other.exe.part" + gone, "another program's");
    fs::create_directories(Output() + "/sstemp8/.pelmora-build-" + alive);
    fs::create_directories(Output() + "/sstemp9");
    temp.Write("base/output/photo.part" + gone, "the user's");
    temp.Write("base/output/glowmar.exe.part" + alive, "another build's");

    Open(DestinationKind::SelfExtracting).Command1->click();
    EXPECT_TRUE(messages.Shown().empty()) << messages.Texts()[0];
    EXPECT_THAT(Names(Output()), ::testing::ElementsAre("glowmar.exe", "glowmar.exe.part" + alive, "other.exe.part" + gone,
                                                        "photo.part" + gone, "sstemp8", "sstemp9"));
}

// The staged files fit, the installer made of them does not.
TEST_F(BuildDestination, AnInstallerTheDiskCannotTakeIsToldWithTheBytes) {
    testsupport::ScopedVariable quota("FOLDER_QUOTAS", "40000:" + Output());
    Open(DestinationKind::SelfExtracting).Command1->click();
    ASSERT_EQ(messages.Shown().size(), 1u) << ::testing::PrintToString(messages.Texts());
    const std::string& text = messages.Shown()[0].text;
    EXPECT_THAT(text, HasSubstr("There is not enough free space for the screen saver in " + Output()));
    EXPECT_THAT(text, HasSubstr("Needed: "));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("cannot write")));
    EXPECT_FALSE(fs::exists(Output() + "/glowmar.exe"));
    EXPECT_TRUE(NoStaging(Output()));
    EXPECT_EQ(state.build.Building, 0);
}

}  // namespace
