// What the receiver has at a name the package places need not be a plain file: a folder of
// their own or a symbolic link goes aside as a backup too, and must come back when the saver goes.
#include "tools/setup/tests/package_fixture.h"

#include "platform/runtime/process.h"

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

// The uninstaller's first rename puts the receiver's file back; when it fails, the removal is not
// done and must say where the file is.
TEST(ReceiversEntryKept, AFileThatCannotBePutBackIsNamedAndTheRemovalIsNotCalledDone) {
    if (platform::RunProcess({"strace", "-o", "/dev/null", "true"}, {}, std::chrono::seconds(30)).status != 0)
        GTEST_SKIP() << "strace cannot trace here";
    InstallTarget target;
    const std::string package = target.MakePackage("package", OtherSaver("Test Saver", "~/.local/share/savers/Test Saver", 0));
    target.Temp().Write("home/.local/share/savers/Test Saver/Sunset.JPG", "the receiver's own sunset");
    ASSERT_EQ(RunOnTerminal(target, {package + "/setup.exe"}, "\ny\n").status, 0);
    const platform::ProcessResult removed = RunOnTerminal(
        target, {"strace", "-f", "-o", "/dev/null", "-e", "inject=rename:error=EACCES:when=1", target.Windows() + "/bins42.exe", "Test Saver"}, "y\n");
    EXPECT_NE(removed.status, 0) << removed.output;
    EXPECT_NE(removed.output.find("Test Saver.bak/1-Sunset.JPG"), std::string::npos) << removed.output;
}

}  // namespace
}  // namespace setuptest
