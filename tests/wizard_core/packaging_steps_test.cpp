#include "wizard/core/packaging_steps.h"

#include "tests/wizard_core/package_fixture.h"
#include "wizard/core/disk_estimate.h"
#include "wizard/core/installer_files.h"
#include "wizard/core/package_files.h"
#include "wizard/core/setup_list.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace wizard;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class PackagingSteps : public testsupport::PackageFixture {
protected:
    PackageFiles Gather(bool cd = false) {
        std::vector<std::string> problems;
        PackageFiles files = GatherPackageFiles(state, cd, problems);
        EXPECT_TRUE(problems.empty()) << PackageProblemsText(problems);
        return files;
    }

    // Every step in the build's order, as the build runs them.
    bool CopyAll(const PackageFiles& files) {
        const BuildTarget target{[this] { ++pumps; }, [this](std::int16_t current) { progress.push_back(current); }};
        return CopySupportFiles(state, files, target) &&
               WriteSetupList(state.build.BuildDir, state.startup.Project, state.settings.IntUpdateFlag,
                              state.build.SetupFileNumber) &&
               CopyImageFiles(state, files, target) && CopySoundFiles(state, files, target) &&
               CopyAutorunFiles(state, files, target);
    }

    std::string Listed(int n) const {
        return ReadSetupListValue(state.build.BuildDir, kSetupFilesSection, "File" + std::to_string(n));
    }

    int pumps = 0;
    std::vector<std::int16_t> progress;
};

TEST_F(PackagingSteps, APackageHoldsTheRenamedSupportFilesTheProjectThePicturesAndTheSounds) {
    const PackageFiles files = Gather(true);
    ASSERT_TRUE(CopyAll(files));
    EXPECT_THAT(BuildFiles(), ElementsAre("Chime.wav", "GLOWMAR.INI", "Sunset.JPG", "autorun.inf", "beach.gif",
                                          "bins42.exe", "disk1.dat", "glowmar.lir", "glowmar1.cab", "glowmar3.cab",
                                          "imglist.dat", "readme.txt", "setup.exe", "setup.lst", "ssicon.ico"));
    EXPECT_FALSE(std::filesystem::exists(temp.File("build/readxxp.tx_")));
    EXPECT_FALSE(std::filesystem::exists(temp.File("build/notes.txt")));
    // Without the web update the download program's cabinet is the empty one.
    EXPECT_EQ(temp.Read("build/glowmar3.cab"), "bytes of blank.cab");
    // The list and the package keep the names as found.
    std::vector<std::string> entries;
    for (int n = 7; n <= 10; ++n) entries.push_back(Listed(n));
    std::sort(entries.begin(), entries.end());
    EXPECT_THAT(entries, ElementsAre("Chime.wav,$(AppPath),,,01/01/01 00:00:00 PM,100000,",
                                     "Sunset.JPG,$(AppPath),,,01/01/01 00:00:00 PM,100000,",
                                     "beach.gif,$(AppPath),,,01/01/01 00:00:00 PM,100000,",
                                     "imglist.dat,$(AppPath),,,01/01/01 00:00:00 PM,100000,"));
    EXPECT_EQ(Listed(11), "");
    // One progress step per file, counted from the real list.
    EXPECT_EQ(static_cast<int>(progress.size()), files.Count());
    EXPECT_EQ(progress.back(), files.Count());
    EXPECT_GE(pumps, files.Count());
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(PackagingSteps, EveryFileOfAPackageMayBeReadByAnotherAccount) {
    namespace fs = std::filesystem;
    // The project's own files, and all others, their owner's alone at home.
    for (const auto& file : fs::directory_iterator(temp.File("base/files"))) fs::permissions(file.path(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(CopyAll(Gather()));
    for (const std::string& name : BuildFiles()) {
        const fs::perms perms = fs::status(temp.File("build/" + name)).permissions();
        EXPECT_NE(perms & fs::perms::others_read, fs::perms::none) << name;
    }
}

TEST_F(PackagingSteps, ThePictureListIsTheHomeFoldersAndAProjectorHasNone) {
    temp.Write("pictures/IMGLIST.DAT", "another program's list");
    ASSERT_TRUE(CopyAll(Gather()));
    EXPECT_EQ(temp.Read("build/imglist.dat"), "\"Sunset.JPG\"\r\n");

    state.settings.FlashMode = -1;
    state.settings.FlashFileName = "beach.gif";
    state.settings.FlashExeDir = state.settings.ImageDir;
    const PackageFiles projector = Gather();
    ASSERT_EQ(projector.images.size(), 1u);
    EXPECT_EQ(projector.images[0].target, "beach.gif");
}

TEST_F(PackagingSteps, WithTheWebUpdateTheDownloadProgramIsListedFirst) {
    state.settings.IntUpdateFlag = 1;
    const PackageFiles files = Gather();
    ASSERT_TRUE(CopyAll(files));
    EXPECT_EQ(temp.Read("build/glowmar3.cab"), "bytes of glowmar3.cab");
    EXPECT_THAT(Listed(7), HasSubstr("@vexorin.exe"));
    EXPECT_NE(Listed(11), "");
}

TEST_F(PackagingSteps, EveryMissingSourceIsNamedInOneGoBeforeAnythingIsCopied) {
    std::filesystem::remove(temp.File("base/files/blank.cab"));
    std::filesystem::remove(temp.File("base/files/setxx1.ex_"));
    std::filesystem::remove(temp.File("base/files/autorxx.in_"));
    std::filesystem::remove(temp.File("sounds/Chime.wav"));
    std::vector<std::string> problems;
    GatherPackageFiles(state, true, problems);
    ASSERT_EQ(problems.size(), 4u) << PackageProblemsText(problems);
    const std::string text = PackageProblemsText(problems);
    for (const char* name : {"blank.cab", "setxx1.ex_", "autorxx.in_", "Chime.wav"}) EXPECT_THAT(text, HasSubstr(name));
    EXPECT_TRUE(BuildFiles().empty());
}

TEST_F(PackagingSteps, SupportFileNamesMustBeBareAndTargetsMustStayApart) {
    temp.Write("windows/pelmora.ini", temp.Read("windows/pelmora.ini") + "SUPFILE9=../../secret\r\n");
    state.startup.SupportFileCount = 9;
    temp.Write("pictures/SUNSET.jpg", "another sunset");
    std::vector<std::string> problems;
    GatherPackageFiles(state, false, problems);
    const std::string text = PackageProblemsText(problems);
    EXPECT_THAT(text, HasSubstr("SUPFILE9"));
    // Names that differ only in case would be one file where names ignore case.
    EXPECT_THAT(text, HasSubstr("Sunset.JPG"));
    EXPECT_THAT(text, HasSubstr("SUNSET.jpg"));
    EXPECT_EQ(problems.size(), 2u) << text;
}

// The setup must read every listed name as it is: a blank at its start is kept by quotes, and a
// name with a control character, which the setup would take for a damaged list, stops the build
// before anything is copied; an images-only package lists nothing and takes it.
TEST_F(PackagingSteps, EveryListedNameReachesTheSetupWhole) {
    temp.Write("pictures/ Dawn.JPG", "dawn");
    ASSERT_TRUE(CopyAll(Gather()));
    std::vector<std::string> entries;
    for (int n = 7; n <= 11; ++n) entries.push_back(Listed(n));
    EXPECT_THAT(entries, ::testing::Contains(" Dawn.JPG,$(AppPath),,,01/01/01 00:00:00 PM,100000,"));

    temp.Write("pictures/Tide\tpool.gif", "tide");
    std::vector<std::string> problems;
    GatherPackageFiles(state, false, problems);
    EXPECT_THAT(PackageProblemsText(problems), HasSubstr("control character in it: " + temp.File("pictures/Tide\tpool.gif")));
    EXPECT_EQ(problems.size(), 1u);
    state.settings.ImagesOnly = -1;
    problems.clear();
    GatherPackageFiles(state, false, problems);
    EXPECT_TRUE(problems.empty()) << PackageProblemsText(problems);
}

TEST_F(PackagingSteps, ASoundUsedTwiceIsPackedOnceEachTimeAndListedTwice) {
    state.sound.SoundCount = 2;
    state.sound.SoundFileName[1] = "Chime.wav";
    state.sound.SoundFolder[1] = temp.File("sounds/");
    ASSERT_TRUE(CopyAll(Gather()));
    EXPECT_THAT(Listed(9) + Listed(10) + Listed(11), HasSubstr("Chime.wav"));
    EXPECT_NE(Listed(11), "");
}

TEST_F(PackagingSteps, AProjectorPackageCarriesTheProjectorProgramInsteadOfThePictures) {
    temp.Write("projector/Show.EXE", "#!/bin/sh\n");
    state.settings.FlashMode = -1;
    state.settings.FlashFileName = "show.exe";
    state.settings.FlashExeDir = temp.File("projector/");
    const PackageFiles files = Gather();
    ASSERT_EQ(files.images.size(), 1u);
    EXPECT_EQ(files.images[0].name, "Show.EXE");
    EXPECT_EQ(files.images[0].target, "show.exe");
    // The setup list names the program as the package holds it.
    ASSERT_TRUE(CopyAll(files));
    EXPECT_EQ(Listed(7), "show.exe,$(AppPath),,,01/01/01 00:00:00 PM,100000,");
    state.settings.FlashFileName = "gone.exe";
    std::vector<std::string> problems;
    GatherPackageFiles(state, false, problems);
    EXPECT_THAT(PackageProblemsText(problems), HasSubstr("gone.exe"));
}

// A name the list cannot hold (a line break in it, which the gathering refuses) fails its write,
// and the step stops there.
TEST_F(PackagingSteps, AFailedSetupListWriteStopsTheBuild) {
    PackageFiles files = Gather();
    temp.Write("pictures/two\nlines.jpg", "x");
    files.images.push_back({temp.File("pictures/"), "two\nlines.jpg", "two\nlines.jpg", 1, true});
    EXPECT_FALSE(CopyAll(files));
    EXPECT_EQ(state.build.CancelBuild, -1);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, "Error while writing to setup.lst");
}

TEST_F(PackagingSteps, ACancelStopsBetweenFiles) {
    const PackageFiles files = Gather();
    const BuildTarget target{[this] { state.build.CancelBuild = -1; }, {}};
    EXPECT_FALSE(CopySupportFiles(state, files, target));
    EXPECT_TRUE(BuildFiles().empty());
}

// A disk that is too small, its free bytes read before or found out by the copy: one message with
// both numbers, no disk prompt, the step stops.
TEST_F(PackagingSteps, AFullDiskStopsWithOneMessage) {
    const PackageFiles files = Gather();
    for (bool freeRead : {true, false}) {
        SCOPED_TRACE(freeRead);
        testsupport::MessageBoxRecorder answers;
        state.build.CancelBuild = 0;
        ::setenv("FOLDER_QUOTAS", ("120:" + temp.File("build")).c_str(), 1);
        state.build.BuildFreeBytes = freeRead ? GetDriveFreeBytes(state.build.BuildDir) : -1;
        const BuildTarget target{{}, {}};
        EXPECT_FALSE(CopyImageFiles(state, files, target));
        ::unsetenv("FOLDER_QUOTAS");
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_THAT(answers.Shown()[0].text, HasSubstr("Needed: "));
        EXPECT_THAT(answers.Shown()[0].text, HasSubstr("Free: "));
        EXPECT_EQ(state.build.CancelBuild, -1);
        EXPECT_EQ(state.build.CurDisk, 1);
    }
}

// The package holds what the saver shows and the destination page counts: the first 200 pictures
// by name, a JPEG under either ending among them.
TEST_F(PackagingSteps, APackageHoldsTheFirstTwoHundredPicturesByNameAsCounted) {
    temp.Write("pictures/Montagne enneig\xC3\xA9" "e.jpeg", std::string(70, 'm'));
    for (int i = 299; i >= 0; --i) temp.Write("pictures/" + std::string(i % 2 ? "P" : "p") + std::to_string(1000 + i) + ".jpg", "p");
    const PackageFiles files = Gather();
    std::vector<std::string> pictures;
    for (const PackageFile& file : files.images) pictures.push_back(file.name);
    ASSERT_EQ(pictures.size(), 201u) << "200 pictures and the picture list";
    EXPECT_EQ(pictures[0], "beach.gif");
    EXPECT_EQ(pictures[1], "Montagne enneig\xC3\xA9" "e.jpeg");
    EXPECT_EQ(pictures[2], "p1000.jpg");
    EXPECT_EQ(pictures[199], "P1197.jpg") << "Sunset.JPG and the later P-files are left out";
    EXPECT_EQ(pictures[200], "imglist.dat");
    EstimateDiskCount(state, state.settings.ImageDir);
    EXPECT_EQ(state.build.ImageCount, 200);
    EXPECT_EQ(state.build.ImageBytes, 50 + 70 + 198);
}

// A folder of many pictures: each arrives whole and is listed and counted in the folder's order;
// a picture that cannot be copied stops the step at itself with its one message, whatever was
// copied ahead of it.
TEST_F(PackagingSteps, ManyPicturesArriveWholeInTheirOrderAndAFailureStopsAtItsOwnFile) {
    constexpr int kPictures = 300;
    for (int i = 0; i < kPictures; ++i) temp.Write("pictures/p" + std::to_string(i) + ".jpg", std::string(100 + i, 'p'));
    for (int broken : {-1, 150}) {
        SCOPED_TRACE(broken);
        std::filesystem::remove_all(temp.File("build"));
        std::filesystem::create_directories(temp.File("build"));
        progress.clear();
        state.build.CurFile = 0;
        state.build.CancelBuild = 0;
        testsupport::MessageBoxRecorder answers;
        const PackageFiles files = Gather();
        const std::string brokenName = "p" + std::to_string(broken) + ".jpg";
        if (broken >= 0) std::filesystem::remove(temp.File("pictures/" + brokenName));
        const BuildTarget target{{}, [this](std::int16_t current) { progress.push_back(current); }};
        const bool copied = CopyImageFiles(state, files, target);
        std::size_t reached = 0;
        while (reached < files.images.size() && files.images[reached].name != brokenName) ++reached;
        EXPECT_EQ(copied, broken < 0);
        ASSERT_EQ(progress.size(), reached);
        for (std::size_t i = 0; i < reached; ++i) {
            const PackageFile& file = files.images[i];
            EXPECT_EQ(progress[i], static_cast<std::int16_t>(i + 1));
            std::ifstream source(file.folder + file.name, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(source), {}};
            EXPECT_EQ(temp.Read("build/" + file.target), bytes) << file.name;
        }
        if (broken < 0) {
            EXPECT_TRUE(answers.Shown().empty());
        } else {
            ASSERT_EQ(answers.Shown().size(), 1u);
            EXPECT_THAT(answers.Shown()[0].text, HasSubstr("Failed to Copy File From " + temp.File("pictures/" + brokenName)));
            EXPECT_EQ(state.build.CancelBuild, -1);
            temp.Write("pictures/" + brokenName, "back");
        }
    }
}

// Sizes in the messages read at a glance and keep their exact bytes.
TEST(SizeTexts, ReadAtAGlanceWithTheirBytes) {
    EXPECT_EQ(SizeText(200), "200 bytes");
    EXPECT_EQ(SizeText(30778253), "29.4 MB (30778253 bytes)");
    EXPECT_EQ(SizeText(5'000'000'000LL), "4.7 GB (5000000000 bytes)");
}

}  // namespace
