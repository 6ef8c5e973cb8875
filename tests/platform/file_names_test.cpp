/*
 * Covers the helpers that stand in for Windows path calls: where the Windows folder is and how it
 * is created, case-insensitive resolution of the program's own file names, short path names, the
 * module file name and the single-instance claim. The Windows folder is chosen through TempFolder
 * and the kWindowsFolderVariable environment variable, so each result depends on which TempFolder
 * exists at that moment.
 */
#include "platform/desktop/single_instance.h"
#include "platform/files/file_names.h"
#include "platform/files/windows_folder.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

TEST(WindowsFolder, TheVariableChoosesItAndFirstUseCreatesIt) {
    testsupport::TempFolder temp;
    // Only asking for the path must not create the folder; GetWindowsDirectory creates it on first
    // use.
    EXPECT_EQ(platform::WindowsFolderPath(), temp.WindowsFolder());
    EXPECT_FALSE(fs::exists(temp.WindowsFolder()));
    EXPECT_EQ(platform::GetWindowsDirectory(), temp.WindowsFolder());
    EXPECT_TRUE(fs::is_directory(temp.WindowsFolder()));
}

TEST(WindowsFolder, ItIsCreatedForItsOwnerAloneWhateverTheUmask) {
    testsupport::TempFolder temp;
    setenv(platform::kWindowsFolderVariable, temp.File("a/b/windows").c_str(), 1);
    // With umask 0 nothing masks the mode, so owner_all on every level, including the intermediate
    // a and a/b, shows the code picks that mode itself; the old umask is restored at once so later
    // tests are unaffected.
    const mode_t saved = umask(0);
    platform::GetWindowsDirectory();
    umask(saved);
    for (const char* folder : {"a", "a/b", "a/b/windows"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(fs::status(temp.File(folder)).permissions(), fs::perms::owner_all);
    }
}

TEST(WindowsFolder, WithoutTheVariableItIsPerUser) {
    testsupport::TempFolder temp;
    unsetenv(platform::kWindowsFolderVariable);
    // Without the variable the folder falls under XDG_DATA_HOME, here temp.Path() + "/windows".
    setenv("XDG_DATA_HOME", temp.Path().c_str(), 1);
    EXPECT_EQ(platform::WindowsFolderPath(), temp.Path() + "/windows");
    unsetenv("XDG_DATA_HOME");
}

TEST(FileNames, OwnFilesMatchWithoutRegardToCase) {
    testsupport::TempFolder temp;
    temp.Write("windows/GLOWMAR.INI", "");
    EXPECT_EQ(platform::ResolveFileName(temp.WindowsFolder() + "/glowmar.ini"), temp.WindowsFolder() + "/GLOWMAR.INI");
    // A bare name is looked up in the Windows folder and matched there without regard to case.
    EXPECT_EQ(platform::ResolveFileName("glowmar.Ini"), temp.WindowsFolder() + "/GLOWMAR.INI");
    // A file that does not exist keeps the caller's spelling.
    EXPECT_EQ(platform::ResolveFileName(temp.File("New.dat")), temp.File("New.dat"));
}

TEST(FileNames, ShortNamesAreThePathsThemselves) {
    testsupport::TempFolder temp;
    EXPECT_EQ(platform::ShortPathName(temp.Path()), temp.Path());
    EXPECT_EQ(platform::ShortPathName(temp.File("missing")), std::nullopt);
    EXPECT_EQ(platform::ShortPathName(""), std::nullopt);
}

TEST(FileNames, ModuleFileNameIsThisProgram) {
    EXPECT_EQ(fs::path(platform::ModuleFileName()).filename(), "platform_tests");
}

TEST(SingleInstance, OneClaimPerProgramAndWindowsFolder) {
    testsupport::TempFolder temp;
    std::optional<platform::InstanceClaim> first = platform::ClaimSingleInstance();
    ASSERT_TRUE(first);
    // A second claim fails while the first is held; the claims made inside these checks are
    // temporaries that are released as soon as the check ends.
    EXPECT_FALSE(platform::ClaimSingleInstance());
    {
        testsupport::TempFolder otherSystem;  // another Windows folder is another system
        EXPECT_TRUE(platform::ClaimSingleInstance());
    }
    // Releasing the held claim frees it for the next claimant.
    first.reset();
    EXPECT_TRUE(platform::ClaimSingleInstance());
    EXPECT_TRUE(fs::is_empty(temp.Path())) << "the claim creates no file";
}

}  // namespace
