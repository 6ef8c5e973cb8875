/*
 * Tests of the welcome page's start-up through the shared wizard fixture. Showing the page reads
 * the settings file in the Windows folder, fills the start-up state and loads the project record
 * from the home folder. A bad key ends the program with status 1 after one message that names the
 * file and the key. The other tests cover mismatched support files, an oversized settings file, an
 * undecodable record, reloading, and the modeless About box.
 */
#include "platform/forms/form_frame.h"
#include "platform/forms/form_label.h"
#include "tests/wizard_pages/wizard_fixture.h"
#include "wizard/core/project_record_file.h"
#include "wizard/pages/about_window.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/welcome_page.h"

#include <QPushButton>
#include <filesystem>

namespace {

using wizard::About;
using wizard::Form1;

class WelcomePageTest : public testsupport::WizardFixture {};

// The fixture writes FILECOUNT=2 and FILESIZE=1000, which come back as SupportFileCount and
// SupportFileSize. Every folder is held with a trailing slash, and with no record in the home
// folder the first about line is a single space.
TEST_F(WelcomePageTest, StartWizardReadsTheHomeAndPackagingKeys) {
    wizard::ShowWelcomePage(context);
    ASSERT_NE(Visible<Form1>(), nullptr);
    EXPECT_EQ(Loaded<Form1>()->Label2->Caption(), "Quintaro Wizard V4.3a");
    EXPECT_EQ(Loaded<Form1>()->Label3->Caption(), "Quintaro ");
    EXPECT_EQ(state.startup.WindowsDir, temp.WindowsFolder() + "/");
    EXPECT_EQ(state.startup.HomeDir, HomeFolder() + "/");
    EXPECT_EQ(state.startup.WizardDir, BaseFolder() + "/");
    EXPECT_EQ(state.startup.SupportFileCount, 2);
    EXPECT_EQ(state.startup.SupportFileSize, 1000);
    EXPECT_EQ(state.startup.Project.AboutLines[0], " ");
    EXPECT_TRUE(messages.Shown().empty());
}

// The home here is named projects, eight letters against the five of home1. WizardDir must still
// be the home's parent, whatever the length of the home's own name.
TEST_F(WelcomePageTest, WizardDirIsTheParentOfAHomeOfAnyNameLength) {
    std::filesystem::create_directories(BaseFolder() + "/projects");
    WriteWizardSettings("[pelmora]\r\nhome_dir=" + BaseFolder() + "/projects\r\nFILECOUNT=0\r\nFILESIZE=0\r\n");
    wizard::ShowWelcomePage(context);
    EXPECT_EQ(state.startup.HomeDir, BaseFolder() + "/projects/");
    EXPECT_EQ(state.startup.WizardDir, BaseFolder() + "/");
}

// One bad start-up: its case name, the section text with the placeholders HOME, PLAIN and WINDOWS
// that the test fills in, and the key the message must name.
struct StartupFault {
    const char* name;
    std::string settings;  // pelmora.ini's main section after its header
    const char* key;
};

// Lets the framework print a case by its name rather than its bytes.
void PrintTo(const StartupFault& fault, std::ostream* out) { *out << fault.name; }

class StartupFaultTest : public testsupport::WizardFixture, public ::testing::WithParamInterface<StartupFault> {};

// Only the first occurrence of each placeholder is replaced: HOME by a whole home_dir line for the
// fixture's home, PLAIN by a plain file's path, and WINDOWS by the fixture's Windows folder.
TEST_P(StartupFaultTest, NamesTheFileAndTheKeyAndEndsWithAFault) {
    std::string settings = GetParam().settings;
    const std::string home = "home_dir=" + HomeFolder() + "/";
    if (const auto at = settings.find("HOME"); at != std::string::npos) settings.replace(at, 4, home);
    if (const auto at = settings.find("PLAIN"); at != std::string::npos) settings.replace(at, 5, temp.File("plainfile"));
    if (const auto at = settings.find("WINDOWS"); at != std::string::npos) settings.replace(at, 7, temp.WindowsFolder());
    // The file is written before the page runs, so HomeIsAFile finds a file where a folder is
    // expected.
    temp.Write("plainfile", "x");
    WriteWizardSettings("[pelmora]\r\n" + settings);

    wizard::ShowWelcomePage(context);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("pelmora.ini"), std::string::npos);
    EXPECT_NE(messages.Texts()[0].find(GetParam().key), std::string::npos);
    EXPECT_EQ(endedWith, 1);
    EXPECT_EQ(Loaded<Form1>(), nullptr);
}

// The home_dir cases are: absent, missing, a plain file, shorter than six characters, resolving to
// the root, and the Windows folder itself. The count and size cases drop the key or give a word,
// each behind valid keys so that only the named key is at fault.
INSTANTIATE_TEST_SUITE_P(
    Keys, StartupFaultTest,
    ::testing::Values(StartupFault{"NoHome", "FILECOUNT=1\r\nFILESIZE=1\r\n", "home_dir"},
                      StartupFault{"HomeMissing", "home_dir=/no/such/folder/\r\nFILECOUNT=1\r\nFILESIZE=1\r\n", "home_dir"},
                      StartupFault{"HomeIsAFile", "home_dir=PLAIN\r\nFILECOUNT=1\r\nFILESIZE=1\r\n", "home_dir"},
                      StartupFault{"HomeShorterThanSix", "home_dir=/tmp/\r\nFILECOUNT=1\r\nFILESIZE=1\r\n", "home_dir"},
                      StartupFault{"HomeIsTheRoot", "home_dir=/tmp/../\r\nFILECOUNT=1\r\nFILESIZE=1\r\n", "home_dir"},
                      StartupFault{"HomeIsTheWindowsFolder", "home_dir=WINDOWS/\r\nFILECOUNT=1\r\nFILESIZE=1\r\n", "home_dir"},
                      StartupFault{"NoCount", "HOME\r\nFILESIZE=1\r\n", "FILECOUNT"},
                      StartupFault{"CountNotANumber", "HOME\r\nFILECOUNT=many\r\nFILESIZE=1\r\n", "FILECOUNT"},
                      StartupFault{"NoSize", "HOME\r\nFILECOUNT=1\r\n", "FILESIZE"},
                      StartupFault{"SizeNotANumber", "HOME\r\nFILECOUNT=1\r\nFILESIZE=big\r\n", "FILESIZE"}),
    [](const auto& info) { return std::string(info.param.name); });

// setxx.ex_ holds 4096 bytes against 567200 listed, and gone.bin is absent, while fine.bin matches
// its listed 3. Sizes are shown in kB to one decimal beside the bytes: 4096 / 1024 = 4.0 and
// 567200 / 1024 ≈ 553.9.
TEST_F(WelcomePageTest, SupportFilesUnlikeTheirListingAreNamedInOneMessageAndTheWizardEnds) {
    temp.Write("base/home1/setxx.ex_", std::string(4096, 's'));
    temp.Write("base/home1/fine.bin", "abc");
    WriteWizardSettings("[pelmora]\r\nhome_dir=" + HomeFolder() + "/\r\nFILECOUNT=3\r\nFILESIZE=567206\r\n"
                        "SUPFILE1=setxx.ex_\r\nSUPSIZE1=567200\r\nSUPFILE2=fine.bin\r\nSUPSIZE2=3\r\nSUPFILE3=gone.bin\r\nSUPSIZE3=3\r\n");
    wizard::ShowWelcomePage(context);
    ASSERT_EQ(messages.Texts().size(), 1u);
    const std::string text = messages.Texts()[0];
    EXPECT_NE(text.find("setxx.ex_: 4.0 kB (4096 bytes), 553.9 kB (567200 bytes) listed"), std::string::npos) << text;
    EXPECT_NE(text.find("gone.bin: missing"), std::string::npos) << text;
    EXPECT_EQ(text.find("fine.bin"), std::string::npos) << text;
    EXPECT_EQ(endedWith, 1);
}

// The file is grown to 8 MiB plus one byte, 8388609, and the message gives its path and that size.
TEST_F(WelcomePageTest, ASettingsFileTooLargeToReadIsToldWithItsSize) {
    WriteWizardSettings("[pelmora]\r\nhome_dir=" + HomeFolder() + "/\r\nFILECOUNT=0\r\nFILESIZE=0\r\n");
    std::filesystem::resize_file(temp.File("windows/pelmora.ini"), (8 << 20) + 1);
    wizard::ShowWelcomePage(context);
    ASSERT_EQ(messages.Texts().size(), 1u);
    const std::string text = messages.Texts()[0];
    EXPECT_NE(text.find(temp.File("windows/pelmora.ini") + " cannot be read: it holds 8388609 bytes"), std::string::npos) << text;
    EXPECT_NE(text.find("--install-home"), std::string::npos);
    EXPECT_EQ(endedWith, 1);
}

// The unreadable record is kept beside itself as GLOWMAR.lir.bak with its bytes unchanged, and the
// project keeps its blank values.
TEST_F(WelcomePageTest, AnUndecodableRecordIsKeptAsBakAndTheUserToldOnce) {
    const std::string garbage = "not a project record";
    temp.Write("base/home1/GLOWMAR.lir", garbage);
    wizard::ShowWelcomePage(context);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find(".bak"), std::string::npos);
    EXPECT_EQ(temp.Read("base/home1/GLOWMAR.lir.bak"), garbage);
    EXPECT_EQ(state.startup.Project.AboutLines[0], " ");

    // Back to the welcome page: the start-up runs again, the user was told already.
    Loaded<Form1>()->Unload();
    // Showing the page again runs the start-up again without a second message, and the program
    // keeps running.
    wizard::ShowWelcomePage(context);
    EXPECT_EQ(messages.Texts().size(), 1u);
    EXPECT_FALSE(endedWith);
}

// The record is read again; the wallpaper in memory stays the project's.
TEST_F(WelcomePageTest, EveryLoadReadsTheRecordAgain) {
    // On the second show, the name edited in memory comes back from the stored record, while
    // WallpaperConfirmed, set to -1, is left as it was.
    saver::ProjectRecord stored;
    stored.SaverName = "Stored Name";
    ASSERT_TRUE(wizard::SaveProjectRecord(stored, HomeFile("GLOWMAR.lir")));
    wizard::ShowWelcomePage(context);
    state.startup.Project.SaverName = "Edited";
    state.startup.WallpaperConfirmed = -1;
    Loaded<Form1>()->Unload();
    wizard::ShowWelcomePage(context);
    EXPECT_EQ(state.startup.Project.SaverName, "Stored Name");
    EXPECT_EQ(state.startup.WallpaperConfirmed, -1);
}

// Form1 stays visible under About, whose frame title matches Form1's version line. About's Ok
// unloads it, and the program keeps running.
TEST_F(WelcomePageTest, AboutIsModelessAndItsOkClosesIt) {
    wizard::ShowWelcomePage(context);
    Loaded<Form1>()->Command3->click();
    About* about = Visible<About>();
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->Frame1->title(), "Quintaro Wizard V4.3a");
    about->Ok->click();
    EXPECT_EQ(Loaded<About>(), nullptr);
    EXPECT_NE(Visible<Form1>(), nullptr);
    EXPECT_FALSE(endedWith);
}

}  // namespace
