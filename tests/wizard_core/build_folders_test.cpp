/*
 * Tests the wizard's output-folder rules in a temp tree holding base, home, image, projector and
 * out folders. The checks cover which build folders are refused, how an existing output folder is
 * confirmed, how a staged package replaces only files the earlier build listed, and how staging
 * folders are numbered and removed. MessageBoxRecorder captures every dialog and returns queued
 * answers, so each test checks both the result and the dialogs shown.
 */
#include "wizard/core/build_folders.h"

#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace wizard;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

class BuildFolders : public ::testing::Test {
protected:
    // The home folder lies inside the base folder, so the cases below test folders above, inside
    // and beside each protected one.
    BuildFolders() {
        for (const char* folder : {"base/files", "pictures/sea", "projector", "out"}) fs::create_directories(temp.File(folder));
        state.startup.WizardDir = temp.File("base/");
        state.startup.HomeDir = temp.File("base/files/");
        state.settings.ImageDir = temp.File("pictures/sea/");
        state.settings.FlashExeDir = temp.File("projector/");
    }

    testsupport::TempFolder temp;
    testsupport::MessageBoxRecorder messages;
    WizardContext state;
};

TEST_F(BuildFolders, ABuildFolderNeverMixesWithTheProjectsFolders) {
    struct Case {
        const char* folder;
        bool projector;
        bool refused;
    };
    const Case cases[] = {
        {"pictures/sea", false, true},         // the image folder itself
        {"pictures/sea/GLOWMAR", false, true}, // inside it
        {"pictures", false, true},             // above it
        {"pictures/other", false, false},      // beside it
        {"projector", false, false},           // the projector folder counts only in projector mode
        {"projector/GLOWMAR", true, true},
        {"pictures/sea", true, false},         // ... and the image folder then does not
        {"base/files", false, true},           // the home folder
        {"base/files/out", false, true},
        {"base", false, true},                 // the base folder
        {"", false, true},                     // above everything
        {"base/output/GLOWMAR", false, false}, // the wizard's own output folder
        {"out/GLOWMAR", false, false},
    };
    for (const Case& c : cases) {
        // FlashMode -1 is projector mode and 0 is not. It decides whether the projector folder or
        // the image folder is protected.
        state.settings.FlashMode = c.projector ? -1 : 0;
        // A trailing slash makes each case a folder. The empty case becomes the temp root, which
        // lies above every project folder.
        const std::string refusal = BuildFolderRefusal(temp.File(c.folder) + "/", state);
        EXPECT_EQ(!refusal.empty(), c.refused) << c.folder << ": " << refusal;
    }
    // A path spelt with ".." or a link is the folder it reaches.
    fs::create_directory_symlink(temp.File("pictures/sea"), temp.File("out/link"));
    // The link reaches the image folder, and the path with .. reaches inside it, so both must be
    // refused like the folder itself.
    EXPECT_FALSE(BuildFolderRefusal(temp.File("out/link"), state).empty());
    EXPECT_FALSE(BuildFolderRefusal(temp.File("out/../pictures/sea/x"), state).empty());
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(BuildFolders, AnExistingFolderIsAskedAboutAndItsOwnFilesStay) {
    // A folder that does not exist yet is accepted with no dialog.
    EXPECT_TRUE(PrepareOutputFolder(temp.File("out/GLOWMAR/"), {"setup.exe"}));  // new: nothing asked
    EXPECT_TRUE(messages.Shown().empty());

    temp.Write("out/GLOWMAR/setup.exe", "old");
    temp.Write("out/GLOWMAR/mine.txt", "the user's");
    // The package list records what the earlier build wrote. Here it names only setup.exe, so
    // mine.txt counts as the user's file.
    temp.Write("out/GLOWMAR/" + std::string(kPackageListFile), "setup.exe\n");
    messages.QueueAnswer(platform::MessageResult::No);
    // Answering No makes the call fail after exactly one Confirmation dialog.
    EXPECT_FALSE(PrepareOutputFolder(temp.File("out/GLOWMAR/"), {"setup.exe"}));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].title, "Confirmation");
    EXPECT_THAT(messages.Shown()[0].text, HasSubstr("Destination directory already exists."));

    messages.QueueAnswer(platform::MessageResult::Yes);
    EXPECT_TRUE(PrepareOutputFolder(temp.File("out/GLOWMAR/"), {"setup.exe", "readme.txt"}));
    // A file of the user's with a package file's name is refused, not replaced.
    messages.QueueAnswer(platform::MessageResult::Yes);
    // mine.txt is not in the package list, so even after Yes the call fails, names the file and
    // leaves its contents untouched.
    EXPECT_FALSE(PrepareOutputFolder(temp.File("out/GLOWMAR/"), {"setup.exe", "mine.txt"}));
    EXPECT_THAT(messages.Shown().back().text, HasSubstr("mine.txt"));
    EXPECT_EQ(temp.Read("out/GLOWMAR/mine.txt"), "the user's");
}

TEST_F(BuildFolders, APublishedPackageReplacesOnlyWhatTheEarlierBuildListed) {
    temp.Write("out/GLOWMAR/setup.exe", "old");
    temp.Write("out/GLOWMAR/gone.jpg", "old picture");
    temp.Write("out/GLOWMAR/mine.txt", "the user's");
    // The entry ../mine.txt points outside the package folder. The user's mine.txt inside it stays
    // unlisted and must survive publishing.
    temp.Write("out/GLOWMAR/" + std::string(kPackageListFile), "setup.exe\ngone.jpg\n../mine.txt\n");
    // Number 59 becomes the sstemp59 subfolder, returned with a trailing slash even though out is
    // passed without one.
    const std::string staging = MakeStagingFolder(temp.File("out"), 59);
    ASSERT_EQ(staging, temp.File("out/sstemp59/"));
    temp.Write("out/sstemp59/setup.exe", "new");
    temp.Write("out/sstemp59/new.jpg", "new picture");
    ASSERT_TRUE(PublishPackage(staging, temp.File("out/GLOWMAR/"), {"setup.exe", "new.jpg"}));
    EXPECT_EQ(temp.Read("out/GLOWMAR/setup.exe"), "new");
    EXPECT_EQ(temp.Read("out/GLOWMAR/new.jpg"), "new picture");
    EXPECT_EQ(temp.Read("out/GLOWMAR/mine.txt"), "the user's");
    EXPECT_FALSE(fs::exists(temp.File("out/GLOWMAR/gone.jpg")));
    EXPECT_FALSE(fs::exists(temp.File("out/sstemp59")));
    // After publishing, the list holds exactly the new package files, in the order given.
    EXPECT_EQ(EarlierPackageFiles(temp.File("out/GLOWMAR/")), (std::vector<std::string>{"setup.exe", "new.jpg"}));
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(BuildFolders, AStagingFolderIsAlwaysFreshAndOnlyItIsRemoved) {
    fs::create_directories(temp.File("out/sstemp7"));
    temp.Write("out/sstemp7/left.txt", "a cancelled build's");
    // sstemp7 is already taken, so the next free number, 8, is used. The cancelled build's folder
    // is left alone.
    EXPECT_EQ(MakeStagingFolder(temp.File("out/"), 7), temp.File("out/sstemp8/"));
    EXPECT_EQ(temp.Read("out/sstemp7/left.txt"), "a cancelled build's");
    RemoveStagingFolder(temp.File("out/sstemp8/"));
    EXPECT_FALSE(fs::exists(temp.File("out/sstemp8")));
    // Passing the out folder itself shows one error dialog, and the sstemp7 file below it still
    // exists.
    RemoveStagingFolder(temp.File("out/"));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, "Error: Failed to remove temperory directory.");
    EXPECT_TRUE(fs::exists(temp.File("out/sstemp7/left.txt")));
}

}  // namespace
