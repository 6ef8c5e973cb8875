// Extraction into a folder that already holds files: what is asked, what lands where, and that a
// failed or stopped extraction leaves the folder as it was.
#include "platform/files/zip_archive.h"
#include "tests/support/disk_drive.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::ZipExtraction;
using platform::ZipLanding;
using platform::ZipReader;
using platform::ZipWriter;

// Every file of the folder with its bytes, so that "as it was" compares whole.
std::map<std::string, std::string> Contents(const testsupport::TempFolder& temp, const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(temp.File(folder)))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), temp.File(folder)).string()] = temp.Read(fs::relative(entry.path(), temp.Path()));
    return files;
}

class ZipExtract : public ::testing::Test {
protected:
    ZipExtract() {
        temp.Write("target/same.jpg", "same bytes");
        temp.Write("target/Other.JPG", "the user's own picture");
        temp.Write("target/notes.txt", "notes");
    }

    ZipReader Archive(const std::vector<std::pair<std::string, std::string>>& files, mode_t mode = 0644) {
        std::optional<ZipWriter> writer = ZipWriter::Create(temp.File("a.zip"));
        EXPECT_TRUE(writer);
        for (const auto& [name, bytes] : files) EXPECT_TRUE(writer->AddBytes(name, bytes, mode, 0, 0));
        EXPECT_TRUE(writer->Close());
        std::string error;
        std::optional<ZipReader> reader = ZipReader::Open(temp.File("a.zip"), error);
        EXPECT_TRUE(reader) << error;
        return std::move(*reader);
    }

    testsupport::TempFolder temp;
    std::vector<std::string> asked;
};

TEST_F(ZipExtract, AsksOnlyForFilesWithOtherContentAndKeepsWhatIsRefused) {
    struct Case {
        const char* name;
        ZipLanding landing;
        bool answer;
        std::vector<std::string> asked;
        std::map<std::string, std::string> after;
    };
    const std::map<std::string, std::string> kept{
        {"same.jpg", "same bytes"}, {"Other.JPG", "the user's own picture"}, {"notes.txt", "notes"}, {"new.jpg", "new"}};
    std::map<std::string, std::string> replaced = kept;
    replaced["Other.JPG"] = "a package's picture";
    std::map<std::string, std::string> beside = kept;
    beside["other.jpg"] = "a package's picture";
    const Case cases[] = {
        {"landing in the folder's name, refused", ZipLanding::NameInFolder, false, {"Other.JPG"}, kept},
        {"landing in the folder's name, taken", ZipLanding::NameInFolder, true, {"Other.JPG"}, replaced},
        {"landing under its own name", ZipLanding::OwnName, false, {}, beside},
    };
    for (const Case& c : cases) {
        fs::remove(temp.File("target/new.jpg"));
        fs::remove(temp.File("target/other.jpg"));
        temp.Write("target/Other.JPG", "the user's own picture");
        ZipReader zip = Archive({{"same.jpg", "same bytes"}, {"other.jpg", "a package's picture"}, {"new.jpg", "new"}});
        asked.clear();
        const ZipExtraction how{c.landing, [&](const std::string& name) {
                                    asked.push_back(name);
                                    return c.answer;
                                },
                                {}};
        std::string error;
        EXPECT_TRUE(zip.ExtractTo(temp.File("target"), {}, error, how)) << c.name << error;
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_EQ(Contents(temp, "target"), c.after) << c.name;
    }
}

TEST_F(ZipExtract, AFailedOrStoppedExtractionLeavesTheFolderAsItWas) {
    const std::map<std::string, std::string> before = Contents(temp, "target");
    struct Case {
        const char* name;
        bool damage;
        bool stop;
        const char* quota;
        std::string error;
    };
    const Case cases[] = {
        {"a damaged later entry", true, false, nullptr, "the entry \"sub/z.jpg\" is damaged (CRC mismatch)"},
        {"stopped", false, true, nullptr, "the extraction was stopped"},
        {"too little room", false, false, "50",
         "there is not enough free space in " + temp.File("target") + ": 35 bytes are needed, 13 bytes are free"},
    };
    for (const Case& c : cases) {
        ZipReader zip = [&] {
            Archive({{"other.jpg", "a package's picture"}, {"new.jpg", "new"}, {"sub/z.jpg", "zzzzzzzzzzzzz"}});
            std::string bytes = temp.Read("a.zip");
            if (c.damage) bytes[bytes.find("zzzz")] = 'y';
            temp.Write("a.zip", bytes);
            std::string error;
            return std::move(*ZipReader::Open(temp.File("a.zip"), error));
        }();
        const std::optional<testsupport::ScopedVariable> quota =
            c.quota ? std::make_optional<testsupport::ScopedVariable>("FOLDER_QUOTAS", std::string(c.quota) + ":" + temp.File("target"))
                    : std::nullopt;
        int files = 0;
        const ZipExtraction how{ZipLanding::NameInFolder, [](const std::string&) { return true; },
                                [&] { return c.stop && ++files > 2; }};
        std::string error;
        EXPECT_FALSE(zip.ExtractTo(temp.File("target"), {}, error, how)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(Contents(temp, "target"), before) << c.name;
        EXPECT_FALSE(fs::exists(temp.File("target/sub"))) << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(temp.File("target")), fs::directory_iterator()), 3) << c.name;
    }
}

TEST_F(ZipExtract, TwoEntriesThatLandOnOneFileAreRefused) {
    ZipReader zip = Archive({{"a.jpg", "one"}, {"A.JPG", "two"}});
    std::string error;
    EXPECT_FALSE(zip.ExtractTo(temp.File("target"), {}, error, {ZipLanding::NameInFolder, {}, {}}));
    EXPECT_EQ(error, "the entry \"A.JPG\" lands on the file of another entry");
    EXPECT_FALSE(fs::exists(temp.File("target/a.jpg")));
}

TEST_F(ZipExtract, FilesGetANewFilesModeAndOnlyRunBitsAreEverKept) {
    struct Case {
        mode_t archived;
        mode_t umask;
        mode_t plain;     // a file of a user's folder
        mode_t programs;  // with the run bits kept
    };
    const Case cases[] = {
        {0644, 022, 0644, 0644},  {0755, 022, 0644, 0755}, {04777, 022, 0644, 0755}, {06775, 002, 0664, 0755},
        {01777, 022, 0644, 0755}, {0700, 077, 0600, 0700}, {0400, 022, 0644, 0644},  {0111, 0, 0666, 0755},
    };
    for (const Case& c : cases) {
        for (const bool programs : {false, true}) {
            SCOPED_TRACE(std::to_string(c.archived) + (programs ? " with run bits" : ""));
            fs::remove(temp.File("target/new.jpg"));
            ZipReader zip = Archive({{"new.jpg", "new"}}, c.archived);
            ZipExtraction how;
            how.keepRunBits = programs;
            const mode_t saved = umask(c.umask);
            std::string error;
            EXPECT_TRUE(zip.ExtractTo(temp.File("target"), {}, error, how)) << error;
            umask(saved);
            struct stat info {};
            ASSERT_EQ(stat(temp.File("target/new.jpg").c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, programs ? c.programs : c.plain);
        }
    }
}

TEST_F(ZipExtract, WhatKilledExtractionsLeftIsTidiedFirstAndAKeptFileGoesBack) {
    // A pid that no process has any more, and one that runs.
    const pid_t ended = [] {
        const pid_t child = fork();
        if (child == 0) _exit(0);
        waitpid(child, nullptr, 0);
        return child;
    }();
    const std::string gone = std::to_string(ended);
    const std::string running = std::to_string(getppid());
    const std::vector<std::string> tidied{".new.jpg.part" + gone + "-0", ".sea.jpg.part" + gone + "-99"};
    const std::set<std::string> left{
        ".a.jpg.part" + running + "-0",            // its extraction still runs
        ".same.jpg.old" + gone + "-1",             // its name is taken again
        ".a.jpg.part" + gone,                      // not a name of ours
        ".a.jpg.part" + gone + "-100",
        ".a.jpg.part" + gone + "-01",
        ".a.jpg.part0" + gone + "-0",
        ".a.jpg.parts" + gone + "-0",
        "a.jpg.part" + gone + "-0",
        "..part" + gone + "-0",
        ".a.jpg.part0-0",
        ".a.jpg.part-" + gone + "-0",
        ".link.part" + gone + "-0",                // a link
        ".folder.part" + gone + "-0",              // a folder
        "." + std::string(200, 'l') + ".old" + gone + "-0",  // its own name may be longer
    };
    for (const std::string& name : tidied) temp.Write("target/" + name, "a part");
    for (const std::string& name : left)
        if (!name.starts_with(".link") && !name.starts_with(".folder")) temp.Write("target/" + name, "other");
    fs::create_symlink("same.jpg", temp.File("target/.link.part" + gone + "-0"));
    fs::create_directory(temp.File("target/.folder.part" + gone + "-0"));
    temp.Write("target/.beach.jpg.old" + gone + "-0", "the user's beach");
    temp.Write("elsewhere/.new.jpg.part" + gone + "-0", "another folder's part");

    ZipReader zip = Archive({{"beach.jpg", "the package's beach"}, {"new.jpg", "new"}});
    const ZipExtraction how{ZipLanding::NameInFolder, [&](const std::string& name) {
                                asked.push_back(name);
                                return false;
                            },
                            {}};
    std::string error;
    EXPECT_TRUE(zip.ExtractTo(temp.File("target"), {}, error, how)) << error;
    EXPECT_EQ(asked, std::vector<std::string>{"beach.jpg"}) << "the file put back is the user's";
    EXPECT_EQ(temp.Read("target/beach.jpg"), "the user's beach");
    std::set<std::string> expected = left;
    expected.insert({"same.jpg", "Other.JPG", "notes.txt", "beach.jpg", "new.jpg"});
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp.File("target"))) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(fs::exists(temp.File("elsewhere/.new.jpg.part" + gone + "-0")));
}

TEST_F(ZipExtract, AnEntryLargerThanTheReadLimitIsRefusedUnread) {
    ZipReader zip = Archive({{".settings", std::string(2000, 's')}});
    std::string error;
    EXPECT_FALSE(zip.ReadEntry(".settings", error, 1000));
    EXPECT_EQ(error, "the entry \".settings\" is larger than 1000 bytes");
    EXPECT_EQ(zip.ReadEntry(".settings", error, 2000), std::string(2000, 's'));
}

}  // namespace
