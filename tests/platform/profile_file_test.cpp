/*
 * Exercises ReadProfileString, WriteProfileString, DeleteProfileKey and DeleteProfileSection on
 * real files in a temp folder. The ProfileFile fixture fixes one path, settings.ini; Given writes
 * raw bytes there and Bytes reads them back, so each case states exact file contents before and
 * after. The tests cover how sections and keys are matched and how values are trimmed, unquoted
 * and cut to a buffer. They also cover where new lines go, which entries a write refuses, and that
 * deletes touch only the first match. Further tests check that rewrites replace the file through
 * links, keep its permissions, remove only the temporaries of dead writers, and refuse a file over
 * kWholeFileLimit.
 */
#include "platform/files/profile_file.h"

#include "platform/files/profile_document.h"
#include "platform/files/whole_file.h"
#include "tests/support/profile_round_trip.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::DeleteProfileKey;
using platform::DeleteProfileSection;
using platform::ReadProfileString;
using platform::WriteProfileString;
namespace fs = std::filesystem;

// A buffer of 81 keeps at most 80 bytes of a value, one being left for the terminator.
constexpr std::size_t kBuffer = 81;

// A file's bytes, the names a call is given, and what it must give back (or leave in the file).
struct FileCase {
    const char* file;
    const char* section;
    const char* key;
    // This holds the value a read gives back, or the whole file a write must leave, depending on
    // the test.
    const char* expected;
};

// directory_iterator gives no order, so callers compare a single entry, a count, or a sorted list.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

class ProfileFile : public ::testing::Test {
protected:
    std::string Path() const { return temp.File("settings.ini"); }
    void Given(const std::string& bytes) const { temp.Write("settings.ini", bytes); }
    std::string Bytes() const { return temp.Read("settings.ini"); }

    testsupport::TempFolder temp;
};

TEST_F(ProfileFile, ReadsFirstMatchWithoutRegardToCase) {
    const FileCase cases[] = {
        {"[Main]\nDelay=5\n", "MAIN", "delay", "5"},
        {"[GLOWMAR]\nseoption= 7\n", "GLOWMAR", "SeOption", "7"},
        {"[a]\nk=1\n[A]\nk=2\n", "a", "k", "1"},
        {"[a]\nx=1\n[A]\nk=2\n", "a", "k", ""},
        {"[a]\nk=1\nK=2\n", "A", "K", "1"},
        {"[ a \t]\n \tkey \t=  \t value x \t\n", "a", "key", "value x"},
        {"[a]\nk=\"quoted \"\n", "a", "k", "quoted "},
        {"[a]\nk=' single'\n", "a", "k", " single"},
        {"[a]\nk=\"mixed'\n", "a", "k", "\"mixed'"},
        {"[a]\nk=\"\n", "a", "k", "\""},
        {"[a]\n;k=1\nk=2\n", "a", "k", "2"},
        {"[a]\nk\nk=3\n", "a", "k", "3"},
        {"[a]\nk=a=b\n", "a", "k", "a=b"},
        {"[a]\r\nk=v\r\n", "a", "k", "v"},
        {"[a]\nk=v\r", "a", "k", "v"},
        {"[a]\r\nx=1\r\nk=v\r", "a", "k", "v"},
        {"[a]\r", "a", "", ""},
        {"[a]\nk=v\rx=1\n", "a", "k", "v"},
        {"[a]\nk=v\rx=1\n", "a", "x", "1"},
        {"[b]\rk=1\r[a]\rk=v\r", "a", "k", "v"},
        {"[a]\nk=v\n", " a\t", " k ", "v"},
        {"\xEF\xBB\xBF[a]\nk=v\n", "a", "k", "v"},
        {"[a]\nk=v", "a", "k", "v"},
        {"k=v\n[a]\n", "a", "k", ""},
        {"[a\nk=v\n", "a", "k", ""},
        {"[a]\nk=v\n", "b", "k", ""},
        {"[a]\nk=v\n", "a", "x", ""},
        {"[a]\n=v\n", "a", "", ""},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.file);
        Given(c.file);
        EXPECT_EQ(ReadProfileString(c.section, c.key, kBuffer, Path()), c.expected);
    }
}

TEST_F(ProfileFile, ReadCutsToBufferWithoutSplittingUtf8) {
    const std::string hundred = "0123456789" "abcdefghij" "0123456789" "abcdefghij" "0123456789"
                                "abcdefghij" "0123456789" "abcdefghij" "0123456789" "abcdefghij";
    const std::string euro = "\xE2\x82\xAC";
    struct Case {
        std::string value;
        std::size_t bufferSize;
        std::string expected;
    };
    const Case cases[] = {
        {hundred, 81, hundred.substr(0, 80)},
        {hundred, 0, ""},
        {hundred, 1, ""},
        {hundred, 2, "0"},
        {hundred.substr(0, 79) + "\xC3\xA9", 81, hundred.substr(0, 79)},
        {hundred.substr(0, 78) + "\xC3\xA9", 81, hundred.substr(0, 78) + "\xC3\xA9"},
        {hundred.substr(0, 78) + euro, 81, hundred.substr(0, 78)},
        {euro + euro, 6, euro},
        // A byte of another code page in the continuation range is not mistaken for UTF-8.
        {hundred.substr(0, 79) + "\xB0\xB0", 81, hundred.substr(0, 79) + "\xB0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value + " / " + std::to_string(c.bufferSize));
        Given("[a]\nk=" + c.value + "\n");
        EXPECT_EQ(ReadProfileString("a", "k", c.bufferSize, Path()), c.expected);
    }
}

TEST_F(ProfileFile, WrittenValuesReadBack) {
    const char* values[] = {" 5", "-1", "with  inner blanks", "\xC3\xA4\xE2\x82\xAC", ""};
    const char* expected[] = {"5", "-1", "with  inner blanks", "\xC3\xA4\xE2\x82\xAC", ""};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i]);
        ASSERT_TRUE(WriteProfileString("GLOWMAR", "DelayFactor", values[i], Path()));
        EXPECT_EQ(ReadProfileString("glowmar", "delayfactor", kBuffer, Path()), expected[i]);
    }
    // Five writes to one key leave one line, so each write replaces that key's line rather than
    // adding one. The empty value leaves "DelayFactor=".
    EXPECT_EQ(Bytes(), "[GLOWMAR]\nDelayFactor=\n");
}

// Only the matched line is rewritten, with the key spelled as the call gives it. "; not a comment"
// was part of the old value, so it goes with it, while the CRLF endings stay.
TEST_F(ProfileFile, WriteKeepsEveryOtherLineByteForByte) {
    const std::string before = "; written by another program\r\n"
                               "[Other]\r\n"
                               "Unknown = kept as is \r\n"
                               "\r\n"
                               "[GLOWMAR]\r\n"
                               "  delayfactor =  3 ; not a comment\r\n"
                               "\t; indented comment\r\n"
                               "\r\n"
                               "WPFileName=x.bmp\r\n";
    const std::string after = "; written by another program\r\n"
                              "[Other]\r\n"
                              "Unknown = kept as is \r\n"
                              "\r\n"
                              "[GLOWMAR]\r\n"
                              "DelayFactor= 7\r\n"
                              "\t; indented comment\r\n"
                              "\r\n"
                              "WPFileName=x.bmp\r\n";
    Given(before);
    ASSERT_TRUE(WriteProfileString("GLOWMAR", "DelayFactor", " 7", Path()));
    EXPECT_EQ(Bytes(), after);
}

TEST_F(ProfileFile, WritePlacesNewLines) {
    const FileCase cases[] = {
        // After the section's last key, ahead of its trailing blank line and comment.
        {"[a]\nx=1\n\n;c\n[b]\ny=2\n", "A", "k", "[a]\nx=1\nk=v\n\n;c\n[b]\ny=2\n"},
        {"[a]\n;c\n[b]\n", "a", "k", "[a]\nk=v\n;c\n[b]\n"},
        {"[a]", "a", "k", "[a]\nk=v\n"},
        {"[a]\nx=1", "a", "k", "[a]\nx=1\nk=v\n"},
        {"[a]\nx=1\n[A]\nk=old\n", "a", "k", "[a]\nx=1\nk=v\n[A]\nk=old\n"},
        {"[a]\nx=1\n", "n", "k", "[a]\nx=1\n[n]\nk=v\n"},
        {"[a]\nx=1", "n", "k", "[a]\nx=1\n[n]\nk=v\n"},
        {"[a]\r\nx=1\r\n", "n", "k", "[a]\r\nx=1\r\n[n]\r\nk=v\r\n"},
        {"[a]\r\nx=1\r\n", "a", "k", "[a]\r\nx=1\r\nk=v\r\n"},
        {"[a]\nx=1\r\n", "a", "k", "[a]\nx=1\r\nk=v\n"},
        {"[a]\rx=1\r;c\r", "a", "k", "[a]\rx=1\rk=v\r;c\r"},
        {"[a]\rx=1", "n", "k", "[a]\rx=1\r[n]\rk=v\r"},
        {"\xEF\xBB\xBFk=1\n", "a", "k", "\xEF\xBB\xBFk=1\n[a]\nk=v\n"},
        {"", "a", "k", "[a]\nk=v\n"},
        {"[a]\nK=v\n", "a", "k", "[a]\nk=v\n"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.file);
        Given(c.file);
        ASSERT_TRUE(WriteProfileString(c.section, c.key, "v", Path()));
        EXPECT_EQ(Bytes(), c.expected);
    }
}

TEST_F(ProfileFile, WriteCreatesMissingFileButNotMissingFolder) {
    ASSERT_TRUE(WriteProfileString("a", "k", "v", Path()));
    EXPECT_EQ(Bytes(), "[a]\nk=v\n");

    const std::string inMissingFolder = temp.File("missing/settings.ini");
    // A write never creates folders, only the file itself.
    EXPECT_FALSE(WriteProfileString("a", "k", "v", inMissingFolder));
    EXPECT_FALSE(fs::exists(temp.File("missing")));
}

TEST_F(ProfileFile, WriteRefusesEntriesThatWouldNotReadBack) {
    using namespace std::string_literals;
    struct Case {
        std::string section, key, value;
    };
    const Case cases[] = {
        {"a\r", "k", "v"}, {"a", "k\n", "v"}, {"a", "k", "v\r\nx=1"}, {"a", "k", "v\0x"s},
        {"a\0"s, "k", "v"}, {"", "k", "v"},   {"a", "", "v"},
        {" ", "k", "v"},     {"a", "\t", "v"}, {"a]b", "k", "v"},  {"a", "x=y", "v"},
        {"a", " [b]", "v"},  {"a", ";k", "v"},
    };
    const std::string before = "[a]\nk=old\n";
    Given(before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section + "/" + c.key + "/" + c.value);
        EXPECT_FALSE(WriteProfileString(c.section, c.key, c.value, Path()));
        // Each refusal must leave the file byte for byte as it was.
        EXPECT_EQ(Bytes(), before);
    }
}

// Writing one key leaves every other key reading as it did, whatever the file looked like.
TEST(ProfileWrite, EveryOtherKeyReadsTheSameAfterAWrite) {
    struct Case {
        const char* file;
        const char* section;
        const char* key;
    };
    const Case cases[] = {
        {"[a]\nx=1\r", "a", "k"},
        {"[a]\r\nx=1\r", "a", "x"},
        {"[a]\r\n=1\nx=/home\r", "a", "k"},
        {"[b]\nx=1\r", "a", "k"},
        {"[a]\rx=1\r[b]\rx=2\r", "a", "x"},
        {"[a]\nx=1\n[b]\ny=2", "a", "k"},
        {"[ a ]\n x = 1\n", " A", "k "},
        {"[a]\n; note\nx=1\n\n[b]\nx=2\n", "b", "y"},
        {"\xEF\xBB\xBF", "a", "k"},
        {"[a]\nk=1\n[A]\nk=2\n", "A", "k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // nullopt means no other key reads differently after the write. The next check shows the
        // written key itself reads back.
        EXPECT_EQ(testsupport::OtherKeyChangedByWrite(c.file, c.section, c.key, "new"), std::nullopt);
        EXPECT_EQ(platform::FindProfileEntry(platform::ProfileWithValue(c.file, c.section, c.key, "new"), c.section, c.key).value,
                  "new");
    }
}

TEST_F(ProfileFile, DeletesFirstMatchingKeyOrSection) {
    struct Case {
        const char* before;
        const char* section;
        std::optional<const char*> key;  // none: delete the section
        const char* after;
    };
    const Case cases[] = {
        {"[a]\r\nk=1\r\nK=2\r\n;c\r\n", "A", "k", "[a]\r\nK=2\r\n;c\r\n"},
        {"[a]\nx=1\nk=1", "a", "k", "[a]\nx=1\n"},
        {"[b]\nk=1\n[a]\nk=2\n", "a", "K", "[b]\nk=1\n[a]\n"},
        {"[a]\nx=1\n", "a", "k", "[a]\nx=1\n"},
        {"[a]\nk=1\n", "b", "k", "[a]\nk=1\n"},
        {";top\n[a]\nk=1\n\n;c\n[b]\ny=2\n[A]\nz=3\n", "A", std::nullopt, ";top\n[b]\ny=2\n[A]\nz=3\n"},
        {"[b]\ny=2\n[a]\nk=1", "a", std::nullopt, "[b]\ny=2\n"},
        {"[a]\nk=1\n", "b", std::nullopt, "[a]\nk=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Given(c.before);
        EXPECT_TRUE(c.key ? DeleteProfileKey(c.section, *c.key, Path()) : DeleteProfileSection(c.section, Path()));
        EXPECT_EQ(Bytes(), c.after);
    }
}

TEST_F(ProfileFile, DeleteInMissingFileCreatesNothing) {
    // Deleting from a missing file succeeds without creating it.
    EXPECT_TRUE(DeleteProfileKey("a", "k", Path()));
    EXPECT_TRUE(DeleteProfileSection("a", Path()));
    EXPECT_FALSE(fs::exists(Path()));
}

TEST_F(ProfileFile, UnreadableFileReadsAsMissingAndRefusesWrites) {
    fs::create_directory(Path());
    EXPECT_EQ(ReadProfileString("a", "k", kBuffer, Path()), "");
    EXPECT_FALSE(WriteProfileString("a", "k", "v", Path()));
    EXPECT_FALSE(DeleteProfileSection("a", Path()));
    // The directory at the path is left exactly as it was.
    EXPECT_TRUE(fs::is_directory(Path()));
}

TEST_F(ProfileFile, RewritesLeaveNoTemporaryFilesAndKeepPermissions) {
    Given("[a]\nx=1\n");
    fs::permissions(Path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(WriteProfileString("a", "k", "v", Path()));
    ASSERT_TRUE(WriteProfileString("b", "k", "v", Path()));
    ASSERT_TRUE(WriteProfileString("b", "k", "v", Path()));
    // A refused write also leaves no temporary behind.
    ASSERT_FALSE(WriteProfileString("b", "k", "v\n", Path()));
    ASSERT_TRUE(DeleteProfileKey("a", "x", Path()));
    ASSERT_TRUE(DeleteProfileSection("b", Path()));
    EXPECT_EQ(Bytes(), "[a]\nk=v\n");
    EXPECT_EQ(FolderEntries(temp.Path()), std::vector<std::string>{"settings.ini"});
    struct stat info {};
    ASSERT_EQ(stat(Path().c_str(), &info), 0);
    // The mask 07777 takes in the special bits as well, so the replacement keeps exactly mode
    // 0640.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(ProfileFile, AWriteRemovesTheTemporariesOfAKilledWriterOnly) {
    // The child exits at once and is reaped, so its pid names no running process and a temporary
    // carrying it counts as stale.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string stale = ".settings.ini." + std::to_string(gone) + ".Ab12Cd";
    // Process 1 always runs, so a temporary naming it belongs to a live writer and must stay.
    const std::string running = ".settings.ini.1.Ab12Cd";  // its writer still runs
    const std::string other = ".other.ini." + std::to_string(gone) + ".Ab12Cd";
    for (const std::string& name : {stale, running, other}) temp.Write(name, "[a]\nk=half");
    Given("[a]\nk=old\n");

    ASSERT_TRUE(WriteProfileString("a", "k", "new", Path()));

    std::vector<std::string> left = FolderEntries(temp.Path());
    std::sort(left.begin(), left.end());
    // Only the stale temporary of this very file is removed; the one of other.ini stays, though
    // its pid is just as dead.
    EXPECT_EQ(left, (std::vector<std::string>{other, running, "settings.ini"}));
}

TEST_F(ProfileFile, AWriteThroughALinkReplacesTheFileItLeadsTo) {
    fs::create_directory(temp.File("real"));
    temp.Write("real/target.ini", "[a]\nk=old\n");
    fs::permissions(temp.File("real/target.ini"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("target.ini", temp.File("real/link.ini"));
    // The write has to follow two links, the second one relative to its own folder.
    fs::create_symlink("real/link.ini", Path());

    ASSERT_TRUE(WriteProfileString("a", "k", "new", Path()));

    EXPECT_TRUE(fs::is_symlink(Path()));
    EXPECT_TRUE(fs::is_symlink(temp.File("real/link.ini")));
    EXPECT_EQ(temp.Read("real/target.ini"), "[a]\nk=new\n");
    EXPECT_EQ(fs::status(temp.File("real/target.ini")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The real folder holds just the target and its link, so no temporary is left beside the
    // target.
    EXPECT_EQ(FolderEntries(temp.File("real")).size(), 2u);
}

// A sparse file far beyond any settings file: refused at once, said once, never changed.
TEST_F(ProfileFile, AHugeFileIsRefusedWithOneLineNamingIt) {
    Given("[a]\nk=v\n");
    // resize_file makes the file sparse, so 40 GiB take almost no disk.
    fs::resize_file(Path(), 40ull << 30);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadProfileString("a", "k", kBuffer, Path()), "");
    EXPECT_EQ(ReadProfileString("a", "x", kBuffer, Path()), "");
    EXPECT_FALSE(WriteProfileString("a", "k", "new", Path()));
    EXPECT_EQ(platform::ReadWholeFile(Path()).state, platform::WholeFile::State::Unreadable);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(Path() + " is not read"), std::string::npos) << said;
    // Four refusals print exactly one line between them.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(fs::file_size(Path()), 40ull << 30);

    // At the limit a file is still read.
    fs::resize_file(Path(), platform::kWholeFileLimit);
    EXPECT_EQ(ReadProfileString("a", "k", kBuffer, Path()), "v");
}

TEST_F(ProfileFile, BareNameLivesInWindowsFolder) {
    // A name with no folder resolves into the temp folder's windows folder.
    ASSERT_TRUE(WriteProfileString("a", "k", "v", "bare.ini"));
    EXPECT_EQ(temp.Read("windows/bare.ini"), "[a]\nk=v\n");
    EXPECT_EQ(ReadProfileString("a", "k", kBuffer, "bare.ini"), "v");
}

TEST_F(ProfileFile, FileNamesMatchWithoutRegardToCase) {
    ASSERT_TRUE(WriteProfileString("GLOWMAR", "SeOption", " 3", "GLOWMAR.INI"));
    EXPECT_EQ(ReadProfileString("GLOWMAR", "SeOption", kBuffer, "glowmar.ini"), "3");
    ASSERT_TRUE(WriteProfileString("GLOWMAR", "EnlargeImage", " 1", temp.WindowsFolder() + "/glowmar.ini"));
    // Names in any case reach the one file, which keeps the spelling it was created with.
    EXPECT_EQ(FolderEntries(temp.WindowsFolder()), std::vector<std::string>{"GLOWMAR.INI"});
    EXPECT_EQ(temp.Read("windows/GLOWMAR.INI"), "[GLOWMAR]\nSeOption= 3\nEnlargeImage= 1\n");
}

}  // namespace
