// Where setup installs, and what removing the saver leaves there: folders others may write,
// a second installation elsewhere, files the web update brought, files that already hold the
// package's bytes.
#include "platform/files/whole_file.h"
#include "tools/setup/setup_run.h"
#include "tools/setup/tests/package_fixture.h"
#include "tools/setup/uninstall_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace setuptest {
namespace {

namespace fs = std::filesystem;

// Every path under the home and the Windows folder except registry.ini there, so comparing a tree
// before and after ignores that one file.
std::vector<std::string> TreeWithoutStore(const InstallTarget& target) {
    std::vector<std::string> tree = target.Tree();
    std::erase(tree, target.Windows() + "/registry.ini");
    return tree;
}

// The dialog made here always confirms. The caller's dialog goes in as the third argument, and the
// tests read its told list for the messages setup gave.
int Install(const std::string& package, AnsweringDialog& silent) {
    AnsweringDialog dialog;
    dialog.confirm = true;
    return setup::RunSetup(package, dialog, silent);
}

// perms::all replaces the mode with 0777, so others may write into open. Adding sticky_bit makes
// 1777, the mode that must still be accepted.
TEST(InstallFolder, AFolderOthersMayWriteIsRefusedAndAStickyOneIsNot) {
    InstallTarget target;
    const std::string open = target.Home() + "/open", sticky = target.Home() + "/sticky";
    fs::create_directories(open);
    fs::create_directories(sticky);
    fs::permissions(open, fs::perms::all);
    fs::permissions(sticky, fs::perms::all | fs::perms::sticky_bit);
    const std::vector<std::string> before = target.Tree();

    AnsweringDialog refused;
    EXPECT_EQ(Install(target.MakePackage("package", OtherSaver("Sea", open + "/Sea")), refused), setup::kStopped);
    EXPECT_EQ(refused.told.back(), "Setup cannot install into " + open + "/Sea: other users may write into the folder " + open + ".");
    // A refused install changes nothing under the home or the Windows folder, registry.ini
    // included.
    EXPECT_EQ(target.Tree(), before);

    AnsweringDialog taken;
    EXPECT_EQ(Install(target.MakePackage("package2", OtherSaver("Sea", sticky + "/Sea")), taken), setup::kDone) << taken.told.back();
}

// Both installs use the saver name Sea. The check that ~/first still holds Sunset.JPG after the
// second install means the uninstall has two folders to clear.
TEST(InstallFolder, ASaverInstalledAgainElsewhereIsRemovedFromBothFolders) {
    InstallTarget target;
    // Taken before any install, so only a full return to the start, registry.ini aside, passes.
    const std::vector<std::string> before = TreeWithoutStore(target);
    AnsweringDialog silent;
    ASSERT_EQ(Install(target.MakePackage("first", OtherSaver("Sea", "~/first")), silent), setup::kDone);
    ASSERT_EQ(Install(target.MakePackage("again", OtherSaver("Sea", "~/again")), silent), setup::kDone);
    ASSERT_TRUE(fs::exists(target.Home() + "/first/Sunset.JPG"));

    AnsweringDialog dialog;
    dialog.confirm = true;
    EXPECT_EQ(setup::RunUninstall("Sea", dialog), setup::kDone) << dialog.told.back();
    EXPECT_EQ(TreeWithoutStore(target), before);
}

// A file setup did not place makes the uninstall report kIncomplete and name the file. The file
// keeps its bytes.
TEST(InstallFolder, PicturesTheWebUpdateBroughtAreNamedWhenTheSaverGoes) {
    InstallTarget target;
    AnsweringDialog silent;
    ASSERT_EQ(Install(target.MakePackage("package"), silent), setup::kDone);
    std::ofstream(target.App() + "/fetched.jpg") << "from the web";

    AnsweringDialog dialog;
    dialog.confirm = true;
    EXPECT_EQ(setup::RunUninstall("Test Saver", dialog), setup::kIncomplete);
    EXPECT_EQ(dialog.told.back(), "Test Saver has been removed, but for what is named here.\nThese files, which its setup did not place, stay in " +
                                      target.App() + ":\n  fetched.jpg");
    EXPECT_EQ(platform::ReadWholeFile(target.App() + "/fetched.jpg").bytes, "from the web");
}

// readme.txt is already in the saver folder with the package's own bytes before setup runs. It is
// part of before, so it must still be there after the uninstall.
TEST(InstallFolder, AFileHoldingWhatThePackagePlacesIsNoConflictAndComesBack) {
    InstallTarget target;
    const std::string package = target.MakePackage("package");
    fs::create_directories(target.App());
    fs::copy_file(package + "/readme.txt", target.App() + "/readme.txt");
    const std::vector<std::string> before = TreeWithoutStore(target);
    AnsweringDialog silent;
    EXPECT_EQ(Install(package, silent), setup::kDone) << silent.told.back();

    AnsweringDialog dialog;
    dialog.confirm = true;
    EXPECT_EQ(setup::RunUninstall("Test Saver", dialog), setup::kDone) << dialog.told.back();
    EXPECT_EQ(TreeWithoutStore(target), before);
}

}  // namespace
}  // namespace setuptest
