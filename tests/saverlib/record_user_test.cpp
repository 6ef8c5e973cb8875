/*
 * Tests reading and writing the user record file, glowmar.dat, in the windows folder. Its texts
 * are stored scrambled with the record key, read from the settings file or the default when that
 * is missing or empty. A read starts from an empty record. A missing file gives that empty record
 * silently, while a short, unreadable or huge file shows a message naming the file and keeps the
 * earlier values. A write replaces the whole file with owner-only permissions and reports failure
 * through its return value, and SetSaverPassword stores only a hash.
 */
#include "platform/runtime/password_hash.h"
#include "saverlib/field_scramble.h"
#include "saverlib/text_routines.h"
#include "saverlib/user_record.h"
#include "tests/saverlib/record_test_bytes.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace saver;

using recordtest::Integer;
using recordtest::Scrambled;
using recordtest::Text;

// Builds a record with only the fields these tests vary; the other reserved texts stay empty.
UserRecordState Record(std::string password, std::int16_t protect = 0, std::string reserved1 = {}) {
    UserRecordState record;
    record.ReservedText1 = std::move(reserved1);
    record.SaverPassword = std::move(password);
    record.PasswordProtect = protect;
    return record;
}

class UserRecord : public ::testing::Test {
protected:
    // Points the settings at the test's windows folder, with the app name that gives "glowmar.dat"
    // and "GLOWMAR.INI".
    UserRecord() {
        settings.WindowsDir = GetWindowsDir();
        settings.AppName = "glowmar";
    }
    std::string FileBytes() const { return temp.Read("windows/glowmar.dat"); }
    void WriteFile(const std::string& bytes) const { temp.Write("windows/glowmar.dat", bytes); }
    // EXPECT rather than ASSERT, because an ASSERT cannot return from a helper that returns a
    // value.
    UserRecordState WrittenAndReadBack(const UserRecordState& written) {
        EXPECT_TRUE(WriteUserRecord(written, settings));
        UserRecordState read;
        ReadUserRecord(read, settings);
        return read;
    }

    testsupport::TempFolder temp;
    testsupport::MessageBoxRecorder messages;
    SettingsState settings;
};

TEST_F(UserRecord, NoFileGivesNoPasswordAndNoMessage) {
    UserRecordState user = Record("stale", 1, "stale");
    ReadUserRecord(user, settings);
    EXPECT_EQ(user, UserRecordState{});
    EXPECT_TRUE(messages.Texts().empty());
}

// 13 bytes are three empty texts (6 bytes), the password count (2), three scrambled bytes and the
// 2-byte flag. The password bytes therefore start at offset 6 + 2 = 8.
TEST_F(UserRecord, ThreeLetterTextIsStoredScrambledInThirteenBytes) {
    const UserRecordState user = Record("abc", 1);
    EXPECT_EQ(WrittenAndReadBack(user), user);
    ASSERT_EQ(FileBytes().size(), 13u);
    EXPECT_EQ(FileBytes(), Text("") + Text("") + Text("") + Text(Scrambled("abc")) + Integer(1));
    EXPECT_EQ(FileBytes().substr(8, 3), "\x15\x03\x15");
}

// A first byte equal to its key byte scrambles to NUL. The NUL must be written and read back
// without cutting the text short.
TEST_F(UserRecord, TextStartingWithTheKeyLetterKeepsItsNulByte) {
    const UserRecordState user = Record("tx");
    EXPECT_EQ(WrittenAndReadBack(user), user);
    EXPECT_EQ(FileBytes()[8], '\0');
}

// The stored bytes include a NUL and 0xFF. Descrambling on reading and scrambling again on writing
// must give back the identical file.
TEST_F(UserRecord, ReservedTextsSurviveByteForByte) {
    const std::string stored = Text("\x01\x02\x03") + Text("") + Text(std::string("\0z\xFF", 3)) +
                               Text(Scrambled("hash")) + Integer(0);
    WriteFile(stored);
    UserRecordState user;
    ReadUserRecord(user, settings);
    EXPECT_EQ(user.SaverPassword, "hash");
    ASSERT_TRUE(WriteUserRecord(user, settings));
    EXPECT_EQ(FileBytes(), stored);
}

// Offsets 2 to 9 are reserved text 1's eight bytes after their count, scrambled with the key from
// the [GLOWMAR] section.
TEST_F(UserRecord, KeyComesFromTheSettingsFile) {
    temp.Write("windows/GLOWMAR.INI", "[GLOWMAR]\nRecordKey=qz\n");
    const UserRecordState user = Record("abc", 0, "reserved");
    EXPECT_EQ(WrittenAndReadBack(user), user);
    EXPECT_EQ(FileBytes().substr(2, 8), Scrambled("reserved", "qz"));

    temp.Write("windows/GLOWMAR.INI", "[GLOWMAR]\nRecordKey=\n");
    EXPECT_EQ(RecordKey(settings), kDefaultRecordKey) << "an empty key is a missing one";
}

// The second read finds no file and must clear the password read before.
TEST_F(UserRecord, EachReadStartsFromAnEmptyRecord) {
    UserRecordState user;
    ASSERT_TRUE(WriteUserRecord(Record("abc", 1), settings));
    ReadUserRecord(user, settings);
    ASSERT_EQ(user.SaverPassword, "abc");
    std::filesystem::remove(temp.File("windows/glowmar.dat"));
    ReadUserRecord(user, settings);
    EXPECT_EQ(user, UserRecordState{});
}

// Each cut, from an empty file up to one byte short, gives exactly one message and leaves the
// values as they were. The full file then gives the descrambled reserved text and password.
TEST_F(UserRecord, EveryShortFileGivesTheMessageAndKeepsTheValues) {
    const std::string valid = Text(Scrambled("r")) + Text("") + Text("") + Text(Scrambled("pass")) + Integer(1);
    const UserRecordState before = Record("before", 1);
    for (std::size_t length = 0; length < valid.size(); ++length) {
        WriteFile(valid.substr(0, length));
        UserRecordState user = before;
        ReadUserRecord(user, settings);
        EXPECT_EQ(user, before) << length;
    }
    // An empty file counts as short and gets the message, while a missing one gets none.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>(valid.size(), "Can not read user record file - glowmar.dat"));

    WriteFile(valid);
    UserRecordState user = before;
    ReadUserRecord(user, settings);
    EXPECT_EQ(user, Record("pass", 1, "r"));
}

// The message names the file as found on disk. The second case extends a valid file to 40 << 30
// bytes, 40 GiB, which must also be refused.
TEST_F(UserRecord, UnreadableOrHugeFileGivesTheMessageWithItsOwnName) {
    std::filesystem::create_directories(temp.File("windows/GlowMar.DAT"));
    UserRecordState user = Record("before");
    ReadUserRecord(user, settings);
    EXPECT_EQ(user.SaverPassword, "before");
    std::filesystem::remove(temp.File("windows/GlowMar.DAT"));
    WriteFile(Text("") + Text("") + Text("") + Text(Scrambled("abc")) + Integer(1));
    std::filesystem::resize_file(temp.File("windows/glowmar.dat"), 40ull << 30);
    ReadUserRecord(user, settings);
    EXPECT_EQ(user.SaverPassword, "before");
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Can not read user record file - GlowMar.DAT",
                                                          "Can not read user record file - glowmar.dat"}));
}

// Reading finds GLOWMAR.DAT, and writing goes to that same file instead of creating a lower-case
// one beside it.
TEST_F(UserRecord, FileNameMatchesWithoutRegardToCase) {
    temp.Write("windows/GLOWMAR.DAT", Text("") + Text("") + Text("") + Text(Scrambled("abc")) + Integer(1));
    UserRecordState user;
    ReadUserRecord(user, settings);
    EXPECT_EQ(user.SaverPassword, "abc");
    ASSERT_TRUE(WriteUserRecord({}, settings));
    EXPECT_EQ(temp.Read("windows/GLOWMAR.DAT"), std::string(10, '\0'));
    EXPECT_FALSE(std::filesystem::exists(temp.File("windows/glowmar.dat")));
}

// The 40 old bytes must be gone, leaving just the 10-byte empty record. The mode must be 0600, and
// the folder must hold only this file.
TEST_F(UserRecord, WriteReplacesTheWholeFileForItsOwnerOnly) {
    WriteFile(std::string(40, 'x'));
    ASSERT_TRUE(WriteUserRecord({}, settings));
    EXPECT_EQ(FileBytes(), std::string(10, '\0')) << "no stale bytes of an older, longer record";
    struct stat info {};
    ASSERT_EQ(stat(temp.File("windows/glowmar.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.WindowsFolder()), std::filesystem::directory_iterator()), 1) << "no temporary left";
}

// A write into a folder that does not exist returns false and shows no message, leaving the report
// to the caller.
TEST_F(UserRecord, FailedWriteIsReportedToTheCaller) {
    settings.WindowsDir = temp.File("missing folder/");
    EXPECT_FALSE(WriteUserRecord({}, settings));
    EXPECT_TRUE(messages.Texts().empty());
}

// Neither the plain password nor its scrambled form may appear in the file. The hash match is
// case-sensitive. An empty password clears the field, and an empty field matches nothing.
TEST_F(UserRecord, PasswordIsStoredAsAHashOnly) {
    UserRecordState user;
    ASSERT_TRUE(SetSaverPassword(user, "Sesame12"));
    user.PasswordProtect = 1;
    ASSERT_TRUE(WriteUserRecord(user, settings));
    const std::string bytes = FileBytes();
    EXPECT_EQ(bytes.find("Sesame12"), std::string::npos);
    EXPECT_EQ(bytes.find(Scrambled("Sesame12")), std::string::npos);

    UserRecordState read;
    ReadUserRecord(read, settings);
    EXPECT_TRUE(platform::PasswordMatchesHash("Sesame12", read.SaverPassword));
    EXPECT_FALSE(platform::PasswordMatchesHash("sesame12", read.SaverPassword));

    ASSERT_TRUE(SetSaverPassword(read, ""));
    EXPECT_EQ(read.SaverPassword, "") << "no password";
    EXPECT_FALSE(platform::PasswordMatchesHash("", read.SaverPassword));
}

}  // namespace
