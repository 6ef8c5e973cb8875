// What the receiver has at a name the package places need not be a plain file: a folder of
// their own or a symbolic link goes aside as a backup too, and must come back when the saver goes.
#include "tools/setup/tests/package_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace setuptest {
namespace {

namespace fs = std::filesystem;

TEST(ReceiversEntryKept, AFolderOrALinkWhereThePackagePutsAFileComesBackOnRemoval) {
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "a folder" : "a symbolic link");
        InstallTarget target;
        const std::string package = target.MakePackage("package", OtherSaver("Test Saver", "~/.local/share/savers/Test Saver", 0));
        const std::string own = target.App() + "/Sunset.JPG";
        fs::create_directories(target.App());
        if (folder) {
            fs::create_directory(own);
            target.Temp().Write("home/.local/share/savers/Test Saver/Sunset.JPG/notes.txt", "the receiver's notes");
        } else {
            target.Temp().Write("home/own.jpg", "the receiver's own sunset");
            fs::create_symlink(target.Home() + "/own.jpg", own);
        }
        const std::vector<std::string> before = target.Tree();
        ASSERT_EQ(RunOnTerminal(target, {package + "/setup.exe"}, "\ny\n").status, 0);
        const platform::ProcessResult removed = RunUninstaller(target, "Test Saver", "y\n");
        EXPECT_EQ(removed.status, 0) << removed.output;
        EXPECT_EQ(fs::symlink_status(own).type(), folder ? fs::file_type::directory : fs::file_type::symlink) << removed.output;
        std::vector<std::string> after = target.Tree();
        std::erase(after, target.Windows() + "/registry.ini");
        EXPECT_EQ(after, before);
    }
}

}  // namespace
}  // namespace setuptest
