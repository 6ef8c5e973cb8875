// The setup's questions and the uninstaller's restoring, run in this process with a dialog that
// answers as a user would.
#include "platform/files/profile_file.h"
#include "platform/files/registry_store.h"
#include "platform/files/whole_file.h"
#include "tests/support/no_desktop.h"
#include "tools/setup/install_record.h"
#include "tools/setup/setup_run.h"
#include "tools/setup/tests/package_fixture.h"
#include "tools/setup/uninstall_run.h"
#include "wizard/core/setup_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace setuptest {
namespace {

namespace fs = std::filesystem;

// Returns the file's bytes as a string.
std::string ReadText(const std::string& path) { return platform::ReadWholeFile(path).bytes; }

TEST(SetupRun, TheUserSeesTheFolderAndMayChooseAnother) {
    InstallTarget target;
    AnsweringDialog dialog, silent;
    dialog.typedFolder = "~/My Pictures/saver";
    // RunSetup takes the package folder, the dialog that asks the user and one more dialog whose
    // told list collects messages; here that second dialog must stay empty.
    EXPECT_EQ(setup::RunSetup(target.MakePackage("package", OtherSaver("Test Saver", "~/.local/share/savers/Test Saver", 0)), dialog, silent), setup::kDone);
    // The question shows the saver's title and the default folder as listed, still with its "~".
    EXPECT_EQ(dialog.asked, std::vector<std::string>{"Test Saver: ~/.local/share/savers/Test Saver"});
    EXPECT_TRUE(fs::is_regular_file(target.Home() + "/My Pictures/saver/Sunset.JPG"));
    // ImgDir follows the folder the user typed, with "~" turned into the home folder and a
    // trailing "/".
    EXPECT_EQ(platform::ReadProfileString("GLOWMAR", "ImgDir", 4096, target.Windows() + "/GLOWMAR.INI"),
              target.Home() + "/My Pictures/saver/");
    EXPECT_TRUE(silent.told.empty());
}

TEST(SetupRun, CancelOrABadFolderWritesNothing) {
    InstallTarget target;
    const std::string package = target.MakePackage("package", OtherSaver("Test Saver", "~/.local/share/savers/Test Saver", 0));
    const std::vector<std::string> before = target.Tree();
    AnsweringDialog cancelling, silent;
    // With cancelFolder the dialog cancels the folder question, so RunSetup returns kStopped and
    // tells the asking dialog that nothing was installed.
    cancelling.cancelFolder = true;
    EXPECT_EQ(setup::RunSetup(package, cancelling, silent), setup::kStopped);
    EXPECT_EQ(cancelling.told, std::vector<std::string>{"Setup was cancelled; nothing was installed."});

    // A default folder with ".." is refused, and the reason goes to the silent dialog.
    const std::string badPackage = target.MakePackage("bad", OtherSaver("Test Saver", "~/../elsewhere"));
    AnsweringDialog unused;
    EXPECT_EQ(setup::RunSetup(badPackage, unused, silent), setup::kStopped);
    EXPECT_EQ(silent.told.back(), "Setup cannot install into ~/../elsewhere: the folder name holds a \".\" or \"..\" part.");
    // One comparison covers both stopped runs: neither wrote anything.
    EXPECT_EQ(target.Tree(), before);
}

TEST(SetupRun, AMissingPackageFileStopsTheSetupBeforeAnythingIsWritten) {
    InstallTarget target;
    const std::string package = target.MakePackage("package");
    // With the cabinet gone, it is reported as unreadable, and vexorin.exe, listed as coming from
    // a cabinet, is found in none.
    fs::remove(package + "/beach.gif");
    fs::remove(package + "/glowmar3.cab");
    const std::vector<std::string> before = target.Tree();
    AnsweringDialog dialog, silent;
    EXPECT_EQ(setup::RunSetup(package, dialog, silent), setup::kStopped);
    // All missing files come in one message, each on its own indented line.
    EXPECT_EQ(silent.told, std::vector<std::string>{"Setup cannot install Test Saver: these files of the package are missing "
                                                    "or damaged:\n  glowmar3.cab: " + package + "/glowmar3.cab cannot be read\n  vexorin.exe (in no cabinet of the package)\n  beach.gif"});
    EXPECT_EQ(target.Tree(), before);
}

// A picture whose name starts with a blank, listed as the wizard lists it, is installed.
TEST(SetupRun, ANameStartingWithABlankIsInstalled) {
    InstallTarget target;
    const std::string package = target.MakePackage("package");
    // The package file is " dawn.jpg", while the list gets " Dawn.JPG"; the installed file takes
    // the listed name.
    std::ofstream(package + "/ dawn.jpg") << "dawn";
    std::int16_t number = 1;
    // Counts up to the first FileN key with an empty value, so the new entry follows the last file
    // already listed.
    while (!platform::ReadProfileString("Setup1 Files", "File" + std::to_string(number), 4096, package + "/setup.lst").empty())
        ++number;
    ASSERT_TRUE(wizard::AddSetupListFile(package + "/", " Dawn.JPG", number));
    AnsweringDialog dialog, silent;
    ASSERT_EQ(setup::RunSetup(package, dialog, silent), setup::kDone) << silent.told.back();
    EXPECT_EQ(ReadText(target.App() + "/ Dawn.JPG"), "dawn");
}

std::string DesktopValue(const char* name) {
    std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    return key ? key->QueryText(name).value_or("(none)") : "(no store)";
}

// The picture the maker chose becomes the wallpaper, laid out as chosen, until the saver goes;
// a choice that names no installed picture leaves the desktop alone and says so.
TEST(SetupRun, TheChosenWallpaperIsShownUntilTheSaverIsRemoved) {
    const testsupport::NoDesktop noDesktop;
    InstallTarget target;
    std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    // An old wallpaper and style are set first, so the removal can be seen to restore them.
    ASSERT_TRUE(key && key->SetText("Wallpaper", "/srv/old.png") && key->SetText("WallpaperStyle", "2"));
    const std::string package = target.MakePackage("package");
    ASSERT_TRUE(platform::WriteProfileString("GLOWMAR", "WPFileName", "Sunset.JPG", package + "/GLOWMAR.INI"));
    // " 1", with its leading blank, is read as tiling: TileWallpaper "1" and WallpaperStyle "0".
    ASSERT_TRUE(platform::WriteProfileString("GLOWMAR", "WPTileOption", " 1", package + "/GLOWMAR.INI"));
    AnsweringDialog dialog, silent;
    ASSERT_EQ(setup::RunSetup(package, dialog, silent), setup::kDone);
    EXPECT_EQ(DesktopValue("Wallpaper"), target.App() + "/Sunset.JPG");
    EXPECT_EQ(DesktopValue("TileWallpaper"), "1");
    EXPECT_EQ(DesktopValue("WallpaperStyle"), "0");
    // Installing again before the removal must keep the old wallpaper that was saved; otherwise
    // the removal would restore Sunset.JPG.
    ASSERT_EQ(setup::RunSetup(package, dialog, silent), setup::kDone) << "installed again";
    // confirm makes the dialog answer yes to the removal question.
    dialog.confirm = true;
    EXPECT_EQ(setup::RunUninstall("Test Saver", dialog), setup::kDone);
    EXPECT_EQ(DesktopValue("Wallpaper"), "/srv/old.png");
    EXPECT_EQ(DesktopValue("TileWallpaper"), "0");
    EXPECT_EQ(DesktopValue("WallpaperStyle"), "2");

    // A name that no installed picture has: setup still finishes, says so in its first message,
    // and leaves the desktop's wallpaper as it is.
    ASSERT_TRUE(platform::WriteProfileString("GLOWMAR", "WPFileName", "gone.bmp", package + "/GLOWMAR.INI"));
    silent.told.clear();
    ASSERT_EQ(setup::RunSetup(package, dialog, silent), setup::kDone);
    EXPECT_EQ(silent.told.front(), "The wallpaper gone.bmp is not among the installed pictures; the desktop keeps its own.");
    EXPECT_EQ(DesktopValue("Wallpaper"), "/srv/old.png");

    // Enlarged to the screen, as its maker asked.
    for (const auto& [key, value] : {std::pair{"WPFileName", "Sunset.JPG"}, {"WPTileOption", " 0"}, {"WPEnlargeFlag", " 1"}})
        ASSERT_TRUE(platform::WriteProfileString("GLOWMAR", key, value, package + "/GLOWMAR.INI"));
    ASSERT_EQ(setup::RunSetup(package, dialog, silent), setup::kDone);
    EXPECT_EQ(DesktopValue("TileWallpaper"), "0");
    // Not tiled but enlarged gives TileWallpaper "0" and WallpaperStyle "2".
    EXPECT_EQ(DesktopValue("WallpaperStyle"), "2");
}

TEST(SetupRun, TheTerminalAsksAgainForAFolderItCannotTake) {
    // Input lines, in order: a relative folder the check refuses, a full folder it takes, then
    // "maybe" for the confirmation.
    std::istringstream in("relative/folder\n/tmp/ok\nmaybe\n");
    std::ostringstream out, errors;
    const std::unique_ptr<setup::UserDialog> terminal = setup::TerminalDialog(in, out, errors);
    std::string folder = "~/default";
    // The check returns an empty string to accept a folder, or a reason to refuse it; the reason
    // is printed after the typed text, and the question is asked again.
    ASSERT_TRUE(terminal->ChooseFolder("Saver", folder, [](const std::string& f) { return f.starts_with('/') ? "" : "not full"; }));
    EXPECT_EQ(folder, "/tmp/ok");
    EXPECT_EQ(out.str(),
              "Saver will be installed into this folder:\n  ~/default\n"
              "Press Enter to install there, or type another folder: relative/folder: not full\n"
              "Press Enter to install there, or type another folder: ");
    EXPECT_FALSE(terminal->Confirm("Replace?")) << "only yes is yes";
    // The input is used up, so ChooseFolder returns false even though this check accepts any
    // folder.
    EXPECT_FALSE(terminal->ChooseFolder("Saver", folder, [](const std::string&) { return std::string(); })) << "end of input cancels";
}

}  // namespace
}  // namespace setuptest
