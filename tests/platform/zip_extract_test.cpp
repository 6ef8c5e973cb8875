// Extraction into a folder that already holds files: what is asked, what lands where, and that a
// failed or stopped extraction leaves the folder as it was.
#include "platform/files/zip_archive.h"
#include "tests/support/disk_drive.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <csignal>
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
    // Keys are paths relative to folder, while temp.Read takes paths relative to the temp root,
    // hence the second relative call. Only regular files count, so an empty folder left behind
    // does not show here; that is why the failure test also counts the folder's entries.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(temp.File(folder)))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), temp.File(folder)).string()] = temp.Read(fs::relative(entry.path(), temp.Path()));
    return files;
}

// Each test starts with a target folder that already holds three files of the receiver.
class ZipExtract : public ::testing::Test {
protected:
    ZipExtract() {
        // same.jpg matches an entry byte for byte in later archives, and Other.JPG differs from an
        // entry's name only in case.
        temp.Write("target/same.jpg", "same bytes");
        temp.Write("target/Other.JPG", "the user's own picture");
        temp.Write("target/notes.txt", "notes");
    }

    // Writes a.zip with every entry stored at level 0 under one mode, then opens it; each call
    // replaces the previous a.zip.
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
    // The folder after a refused question: its three files unchanged, plus new.jpg, which had
    // nothing to clash with.
    const std::map<std::string, std::string> kept{
        {"same.jpg", "same bytes"}, {"Other.JPG", "the user's own picture"}, {"notes.txt", "notes"}, {"new.jpg", "new"}};
    std::map<std::string, std::string> replaced = kept;
    replaced["Other.JPG"] = "a package's picture";
    std::map<std::string, std::string> beside = kept;
    // Under OwnName the entry other.jpg lands as its own file beside Other.JPG, and no question is
    // asked.
    beside["other.jpg"] = "a package's picture";
    const Case cases[] = {
        {"landing in the folder's name, refused", ZipLanding::NameInFolder, false, {"Other.JPG"}, kept},
        {"landing in the folder's name, taken", ZipLanding::NameInFolder, true, {"Other.JPG"}, replaced},
        {"landing under its own name", ZipLanding::OwnName, false, {}, beside},
    };
    // Removing new.jpg and other.jpg and rewriting Other.JPG undoes what the previous case
    // changed.
    for (const Case& c : cases) {
        fs::remove(temp.File("target/new.jpg"));
        fs::remove(temp.File("target/other.jpg"));
        temp.Write("target/Other.JPG", "the user's own picture");
        ZipReader zip = Archive({{"same.jpg", "same bytes"}, {"other.jpg", "a package's picture"}, {"new.jpg", "new"}});
        asked.clear();
        // The three parts are the landing rule, the question about a file with other content (true
        // lets the entry replace it), and a stop check, left empty here.
        const ZipExtraction how{c.landing, [&](const std::string& name) {
                                    asked.push_back(name);
                                    return c.answer;
                                },
                                {}};
        std::string error;
        EXPECT_TRUE(zip.ExtractTo(temp.File("target"), {}, error, how)) << c.name << error;
        // Under NameInFolder only Other.JPG is asked about, in the folder's own spelling: same.jpg
        // has equal bytes and new.jpg meets no file.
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
    // In the quota case, 35 bytes are the three entries (19 + 3 + 13), and 13 free is the quota of
    // 50 less the 37 bytes the folder already holds (10 + 22 + 5).
    const Case cases[] = {
        {"a damaged later entry", true, false, nullptr, "the entry \"sub/z.jpg\" is damaged (CRC mismatch)"},
        {"stopped", false, true, nullptr, "the extraction was stopped"},
        {"too little room", false, false, "50",
         "there is not enough free space in " + temp.File("target") + ": 35 bytes are needed, 13 bytes are free"},
    };
    for (const Case& c : cases) {
        // Each case writes a fresh archive; in the damage case one stored byte of sub/z.jpg, the
        // last entry, changes, so the failure comes from a later entry.
        ZipReader zip = [&] {
            Archive({{"other.jpg", "a package's picture"}, {"new.jpg", "new"}, {"sub/z.jpg", "zzzzzzzzzzzzz"}});
            std::string bytes = temp.Read("a.zip");
            if (c.damage) bytes[bytes.find("zzzz")] = 'y';
            temp.Write("a.zip", bytes);
            std::string error;
            return std::move(*ZipReader::Open(temp.File("a.zip"), error));
        }();
        // Only the quota case sets FOLDER_QUOTAS, as the limit and the folder joined by a colon.
        const std::optional<testsupport::ScopedVariable> quota =
            c.quota ? std::make_optional<testsupport::ScopedVariable>("FOLDER_QUOTAS", std::string(c.quota) + ":" + temp.File("target"))
                    : std::nullopt;
        int files = 0;
        // Every question is answered yes; in the stop case the stop check returns true from its
        // third call on (files counts 1, 2, then 3 > 2).
        const ZipExtraction how{ZipLanding::NameInFolder, [](const std::string&) { return true; },
                                [&] { return c.stop && ++files > 2; }};
        std::string error;
        EXPECT_FALSE(zip.ExtractTo(temp.File("target"), {}, error, how)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        // Whatever the reason, the three files keep their bytes, including Other.JPG, which the
        // yes answer had allowed to be replaced.
        EXPECT_EQ(Contents(temp, "target"), before) << c.name;
        // The folder made for sub/z.jpg is gone too, and the count below shows that no other name
        // was left, hidden ones included.
        EXPECT_FALSE(fs::exists(temp.File("target/sub"))) << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(temp.File("target")), fs::directory_iterator()), 3) << c.name;
    }
}

TEST_F(ZipExtract, TwoEntriesThatLandOnOneFileAreRefused) {
    ZipReader zip = Archive({{"a.jpg", "one"}, {"A.JPG", "two"}});
    std::string error;
    // Under NameInFolder, a.jpg and A.JPG would land on one file; the call is refused before
    // either is written.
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
    // Without run bits, the mode is 0666 less the umask whatever was archived: 0644 under 022,
    // 0664 under 002, 0666 under 0. With run bits kept, an archived mode with execute bits gives
    // 0755 less the umask (0700 under 077) and one without gives the plain mode; setuid, setgid
    // and sticky bits never survive.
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
            // The umask belongs to the whole process, so it is set only around the call and
            // restored before the checks.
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

// A pid that no process has any more.
pid_t EndedPid() {
    // The child exits at once and is reaped, so its pid belonged to a process that has ended.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// Runs the extraction in a child that is killed where killAt says (it returns true).
void ExtractKilled(ZipReader& zip, const std::string& folder, const ZipExtraction& how) {
    // The extraction runs in a forked child so that a SIGKILL raised in a callback ends only the
    // child, and the parent then sees on disk what a killed run leaves. _exit ends a child that
    // was not killed without running the test's destructors.
    const pid_t child = fork();
    if (child == 0) {
        std::string error;
        zip.ExtractTo(folder, {}, error, how);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A normal exit would mean the callback never killed the run, and the leftovers checked later
    // would not be a killed run's.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the extraction was to be killed";
}

std::set<std::string> Names(const std::string& folder) {
    // Only the folder's own names, hidden files and folders included; unlike Contents, it also
    // lists folders.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

TEST_F(ZipExtract, AFileThatAppearsWhileFilesAreWrittenIsAskedAboutAndKeptUnlessTheAnswerIsYes) {
    struct Case {
        const char* name;
        std::string appeared;
        bool answer;
        std::vector<std::string> asked;
        std::string after;
    };
    const Case cases[] = {
        {"other bytes, refused", "a camera's picture", false, {"new.jpg"}, "a camera's picture"},
        {"other bytes, taken", "a camera's picture", true, {"new.jpg"}, "new"},
        {"the same bytes", "new", false, {}, "new"},
    };
    for (const Case& c : cases) {
        fs::remove(temp.File("target/new.jpg"));
        ZipReader zip = Archive({{"first.jpg", "first"}, {"new.jpg", "new"}});
        asked.clear();
        const ZipExtraction how{ZipLanding::NameInFolder, [&](const std::string& name) {
                                    asked.push_back(name);
                                    return c.answer;
                                },
                                [&] {
                                    // Each stop check made while first.jpg is not yet in the
                                    // target writes new.jpg, so new.jpg appears while the
                                    // extraction runs.
                                    if (!fs::exists(temp.File("target/first.jpg"))) temp.Write("target/new.jpg", c.appeared);
                                    return false;
                                }};
        std::string error;
        EXPECT_TRUE(zip.ExtractTo(temp.File("target"), {}, error, how)) << c.name << error;
        EXPECT_EQ(asked, c.asked) << c.name;
        // With the same bytes no question is asked; otherwise the answer alone decides whose
        // new.jpg remains.
        EXPECT_EQ(temp.Read("target/new.jpg"), c.after) << c.name;
        // Exactly the five expected names: nothing of the extraction's own is left in the folder.
        EXPECT_EQ(Names(temp.File("target")), (std::set<std::string>{"same.jpg", "Other.JPG", "notes.txt", "first.jpg", "new.jpg"}))
            << c.name;
        // Removing first.jpg lets the next case's stop check write new.jpg again.
        fs::remove(temp.File("target/first.jpg"));
    }
}

TEST_F(ZipExtract, NamesEqualInAnotherNormalFormLandOnTheFoldersFile) {
    // The same name in composed form (é as one code point) and in decomposed form (e plus a
    // combining acute accent); the second receiver's name also differs in case.
    const std::string composed = "caf\u00e9.jpg";
    const std::string decomposed = "cafe\u0301.jpg";
    const std::string upperDecomposed = "CAFE\u0301.JPG";
    for (const std::string& receivers : {decomposed, upperDecomposed}) {
        fs::remove(temp.File("target/" + composed));
        temp.Write("target/" + receivers, "the receiver's caf\u00e9");
        ZipReader zip = Archive({{composed, "the package's caf\u00e9"}});
        asked.clear();
        const ZipExtraction how{ZipLanding::NameInFolder, [&](const std::string& name) {
                                    asked.push_back(name);
                                    return false;
                                },
                                {}};
        std::string error;
        EXPECT_TRUE(zip.ExtractTo(temp.File("target"), {}, error, how)) << error;
        // The question names the receiver's file in its own spelling, and refusing keeps that file
        // as the only café.
        EXPECT_EQ(asked, std::vector<std::string>{receivers});
        EXPECT_FALSE(fs::exists(temp.File("target/" + composed))) << "one picture, not two";
        EXPECT_EQ(temp.Read("target/" + receivers), "the receiver's caf\u00e9");
        fs::remove(temp.File("target/" + receivers));
    }
}

TEST_F(ZipExtract, OnlyWhatAnEndedRunProvablyMadeIsTidiedAndTheReceiversFilesGoBack) {
    // The names below are built around the ended pid, among them a .run file whose text starts
    // like a record yet says "not whole" and a folder of the same stem holding a file; tidying
    // must still keep them.
    const std::string gone = std::to_string(EndedPid());
    // The receiver's own files, whatever their names look like.
    const std::map<std::string, std::string> receivers{
        {".holiday.part" + gone + "-7", "the receiver's holiday"},
        {".list.old" + gone + "-12", "the receiver's old list"},
        {".beach.jpg.old" + gone + "-0", "the receiver's other beach"},
        {".extraction-" + gone + "-abcdefgh.run", "zip extraction 1\n" + gone + "\nnot whole"},
        {".extraction-" + gone + "-abcdefgh/0.kept", "the receiver's file in a folder of that name"},
    };
    for (const auto& [name, bytes] : receivers) temp.Write("target/" + name, bytes);
    temp.Write("target/beach.jpg", "the receiver's beach");

    // A run killed while it asks about a file that appeared meanwhile, with the receiver's beach
    // moved aside and the package's in its place.
    ZipReader zip = Archive({{"beach.jpg", "the package's beach"}, {"new.jpg", "new"}});
    // Answering yes for beach.jpg puts the package's beach in place before the kill, and the stop
    // check writes new.jpg so that the question about it comes.
    ExtractKilled(zip, temp.File("target"),
                  {ZipLanding::NameInFolder,
                   [](const std::string& name) {
                       if (name == "new.jpg") raise(SIGKILL);
                       return true;
                   },
                   [&] {
                       temp.Write("target/new.jpg", "appeared");
                       return false;
                   }});
    ASSERT_EQ(temp.Read("target/beach.jpg"), "the package's beach") << "killed after its first file was in place";

    std::string error;
    const ZipExtraction refusing{ZipLanding::NameInFolder, [&](const std::string& name) {
                                     asked.push_back(name);
                                     return false;
                                 },
                                 {}};
    // The second run refuses every question; it first restores the receiver's beach from what the
    // killed run moved aside, so beach.jpg is asked about again, and new.jpg keeps the text the
    // killed run's check wrote.
    EXPECT_TRUE(zip.ExtractTo(temp.File("target"), {}, error, refusing)) << error;
    EXPECT_EQ(asked, (std::vector<std::string>{"beach.jpg", "new.jpg"})) << "the receiver's beach is back before the question";
    std::map<std::string, std::string> expected = receivers;
    expected.insert({{"beach.jpg", "the receiver's beach"}, {"new.jpg", "appeared"}, {"same.jpg", "same bytes"},
                     {"Other.JPG", "the user's own picture"}, {"notes.txt", "notes"}});
    EXPECT_EQ(Contents(temp, "target"), expected);
    std::set<std::string> names;
    // Only the top-level part of each expected name is kept, so ".extraction-<pid>-abcdefgh"
    // counts as one folder name; any other leftover of the killed run would make the sets differ.
    for (const auto& [name, bytes] : expected) names.insert(name.substr(0, name.find('/')));
    EXPECT_EQ(Names(temp.File("target")), names) << "nothing of the killed run is left";
}

TEST_F(ZipExtract, AnEntryLargerThanTheReadLimitIsRefusedUnread) {
    ZipReader zip = Archive({{".settings", std::string(2000, 's')}});
    std::string error;
    // The third argument is a byte limit: 2000 bytes exceed 1000 and are refused with the message
    // below, while a limit of exactly 2000 reads the whole entry.
    EXPECT_FALSE(zip.ReadEntry(".settings", error, 1000));
    EXPECT_EQ(error, "the entry \".settings\" is larger than 1000 bytes");
    EXPECT_EQ(zip.ReadEntry(".settings", error, 2000), std::string(2000, 's'));
}

}  // namespace
