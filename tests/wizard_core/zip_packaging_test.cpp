/*
 * Tests `ZipFolder`, which drives a packer through a fixed order of setter calls and then one
 * Pack. The tests cover self-extracting and plain-zip modes, full installers and images-only sets,
 * and runs with and without floppy spanning. `RecordingPacker` logs each setting as "Name=value"
 * and each action as a word, so whole sequences are compared in order. `MessageBoxRecorder`
 * catches message boxes, both the failure text and the disk prompts of `OnInsertDisk`.
 */
#include "wizard/core/zip_packaging.h"

#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"
#include "tests/wizard_core/recording_packer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace wizard;
using Calls = std::vector<std::string>;

// Builds a project named "Sea & Sky" with suffix " Saver", plus a wizard folder holding an icon,
// so that every installer setting has a value.
class ZipPackaging : public ::testing::Test {
protected:
    // `temp` is declared before `wizardDir`, so it is already built when this initializer calls
    // it.
    ZipPackaging() : wizardDir(temp.File("wizard/")) {
        project.SaverName = "Sea & Sky";
        project.SaverNameSuffix = " Saver";
        // With this file present, `ZipFolder` adds an IconFile call; the icon test removes it.
        temp.Write("wizard/ssicon.ico", "icon");
    }
    // An `imagesOnly` value of -1 selects the images-only kind. The last field is the extraction
    // folder that kind uses.
    ZipFolderSettings Settings(std::int16_t imagesOnly, bool floppy) const {
        return {project, imagesOnly, wizardDir, floppy, "~/.local/share/savers/Screen Saver Name"};
    }
    bool Zip(testsupport::RecordingPacker& packer, std::int16_t imagesOnly, bool floppy, std::int16_t mode) const {
        // The self-extractor packs "*.*" from the staging folder, while the plain zip packs only
        // glowmar.exe, the installer built before it. Both pass the same output folder, base name
        // and stub.
        return ZipFolder(packer, Settings(imagesOnly, floppy), "/b/sstemp7/", mode == kSelfExtractor ? "*.*" : "glowmar.exe",
                         "/out/", "glowmar", "/w/xcdsfx32.bin", mode);
    }

    testsupport::TempFolder temp;
    testsupport::MessageBoxRecorder boxes;
    std::string wizardDir;
    saver::ProjectRecord project;
};

TEST_F(ZipPackaging, EachKindAndModeSetsThePackerInItsOrder) {
    // Every run starts with these four calls, including an empty InstallerName.
    const Calls head{"FilesToPack=/b/sstemp7/*.*", "RecurseFolders=false", "ReplaceArchive=true", "InstallerName="};
    // InstallerText3 joins the saver name and its suffix after a "\r" break.
    const Calls installer{"OutputFile=/out/glowmar.exe", "StubFile=/w/xcdsfx32.bin", "InstallerName=glowmar.exe",
                          "RemoveExtractedFiles=true", "ExtractionFolder=%t/%r",
                          "InstallerText3=This program will install \rSea & Sky Saver", "InstallerText0=",
                          "InstallerText10=", "InstallerText11=", "IconFile=" + wizardDir + "ssicon.ico",
                          "WindowTitle=Extracting Files."};
    // Images-only calls come after the installer ones, so RemoveExtractedFiles, ExtractionFolder,
    // InstallerText3 and InstallerText10 end with these later values.
    const Calls imagesOnly{"RemoveExtractedFiles=false",
                           "InstallerText5=Select the folder where you want to extract the files to.",
                           "ExtractionFolder=~/.local/share/savers/Screen Saver Name",
                           "InstallerText3=This program will copy Screen Saver Image files to your hard drive.",
                           "InstallerText10=Folder '%d' does not exist. Do you want to create it?"};
    // Joins the expected parts in order and ends with the single Pack.
    const auto join = [](std::initializer_list<Calls> parts) {
        Calls all;
        for (const Calls& part : parts) all.insert(all.end(), part.begin(), part.end());
        all.push_back("Pack");
        return all;
    };
    struct Case {
        const char* name;
        std::int16_t imagesOnly;
        bool floppy;
        Calls expected;
    };
    // Floppy runs add SpanMedia and DiskRequest before any ProgramToRun. Images-only runs never
    // set ProgramToRun.
    const Case cases[] = {
        {"installer", 0, false, join({head, installer, {"ProgramToRun=%d/setup.exe"}})},
        {"floppy installer", 0, true, join({head, installer, {"SpanMedia=true", "DiskRequest", "ProgramToRun=%d/setup.exe"}})},
        {"images-only installer", -1, false, join({head, installer, imagesOnly})},
        {"images-only floppies", -1, true, join({head, installer, {"SpanMedia=true", "DiskRequest"}, imagesOnly})},
    };
    for (const Case& c : cases) {
        testsupport::RecordingPacker packer;
        EXPECT_TRUE(Zip(packer, c.imagesOnly, c.floppy, kSelfExtractor)) << c.name;
        EXPECT_EQ(packer.calls, c.expected) << c.name;
    }
    // The plain zip that carries the installer, the same in every mode and kind.
    for (std::int16_t only : {0, -1}) {
        testsupport::RecordingPacker packer;
        EXPECT_TRUE(Zip(packer, only, true, kPlainZip));
        // The plain zip takes the base name with ".zip" and sets none of the installer fields.
        EXPECT_EQ(packer.calls, (Calls{"FilesToPack=/b/sstemp7/glowmar.exe", "RecurseFolders=false", "ReplaceArchive=true",
                                       "InstallerName=", "OutputFile=/out/glowmar.zip", "Pack"}));
    }
    // A successful run shows no message box.
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(ZipPackaging, WithoutTheIconTheInstallerIsStillMade) {
    std::filesystem::remove(wizardDir + "ssicon.ico");
    testsupport::RecordingPacker packer;
    EXPECT_TRUE(Zip(packer, 0, false, kSelfExtractor));
    // `rfind` at position 0 tests for the "IconFile" prefix, so no call may start with it.
    for (const std::string& call : packer.calls) EXPECT_EQ(call.rfind("IconFile", 0), std::string::npos);
}

TEST_F(ZipPackaging, AnyCodeButZeroFailsWithThePackersText) {
    // 65536 would read as 0 in a 16-bit number.
    for (std::int32_t code : {1, 65536, -7}) {
        testsupport::MessageBoxRecorder failures;
        // The recording packer returns this code from its pack step.
        testsupport::RecordingPacker packer(code);
        EXPECT_FALSE(Zip(packer, 0, false, kSelfExtractor)) << code;
        // After a failure the packer is asked for its `ErrorText`, and that text follows the fixed
        // "Failed to create a ZIP file; " prefix in the box.
        EXPECT_EQ(packer.calls.back(), "ErrorText(" + std::to_string(code) + ")");
        EXPECT_EQ(failures.Texts(), Calls{"Failed to create a ZIP file; the disk is full"});
    }
}

// The answers are used in queue order: Ok for disk 2 gives true, and Cancel for disk 0 gives
// false. Disk 0 gets the text asking for the last disk of the set.
TEST(ZipPackagingDisks, TheDiskRequestAsksForTheDiskOrTheLastOne) {
    testsupport::MessageBoxRecorder boxes;
    boxes.QueueAnswer(platform::MessageResult::Ok);
    boxes.QueueAnswer(platform::MessageResult::Cancel);
    EXPECT_TRUE(OnInsertDisk(2));
    EXPECT_FALSE(OnInsertDisk(0));
    EXPECT_EQ(boxes.Texts(), (Calls{"Please insert disk #2",
                                    "This zip file is part of a multiple disks zip file. Please insert the last disk of the set."}));
    EXPECT_EQ(boxes.Shown()[0].buttons, platform::MessageButtons::OkCancel);
    EXPECT_EQ(boxes.Shown()[0].icon, platform::MessageIcon::Information);
}

}  // namespace
