/*
 * Tests the record byte codec and the layouts of the user and project records. Integers are 16-bit
 * little-endian. A text is its 16-bit byte count followed by its bytes, taken exactly as they
 * stand. Records are plain sequences of such fields in a fixed order. Decoding fails on any input
 * that ends early and ignores bytes after the last field. The expected bytes come from the
 * hand-written recordtest helpers, not from the codec under test.
 */
#include "saverlib/project_record.h"
#include "saverlib/record_codec.h"
#include "saverlib/user_record.h"
#include "tests/saverlib/record_test_bytes.h"

#include <gtest/gtest.h>
#include <string>
#include <type_traits>

namespace {

using namespace saver;

using recordtest::Integer;
using recordtest::Text;

TEST(RecordCodec, TextsAndIntegersAreLittleEndian) {
    RecordWriter writer;
    writer.Integer(-2);
    writer.Integer(0x1234);
    writer.Text(std::string(300, 'x'));
    // -2 becomes FE FF, 0x1234 becomes 34 12, and the count of 300 (0x012C) becomes 2C 01.
    EXPECT_EQ(writer.Bytes(), std::string("\xFE\xFF\x34\x12\x2C\x01", 6) + std::string(300, 'x'));

    RecordReader reader(writer.Bytes());
    std::int16_t a = 0, b = 0;
    std::string text;
    reader.Integer(a);
    reader.Integer(b);
    reader.Text(text);
    EXPECT_TRUE(reader.Complete());
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 0x1234);
    EXPECT_EQ(text, std::string(300, 'x'));
}

TEST(RecordCodec, TextBytesAreTakenAsTheyStand) {
    // The texts hold a NUL, 0xFF and CR LF, which must not be cut or translated. 65535 is the
    // largest count 16 bits can hold.
    const std::string bytes = Text(std::string("\0\xFF\r\n", 4)) + Text(std::string(65535, 'z'));
    RecordReader reader(bytes);
    std::string first, second;
    reader.Text(first);
    reader.Text(second);
    EXPECT_TRUE(reader.Complete());
    EXPECT_EQ(first, std::string("\0\xFF\r\n", 4));
    EXPECT_EQ(second.size(), 65535u);
}

// The reader keeps a view of its bytes, so it takes none that die before it.
static_assert(!std::is_constructible_v<RecordReader, std::string>);
static_assert(std::is_constructible_v<RecordReader, const std::string&>);

TEST(RecordCodec, AFieldPastTheEndFailsTheReaderAndReadsEmpty) {
    // A count that claims more bytes than are left, then a field that would fit on its own.
    const std::string bytes = Text("abcdef").substr(0, 4) + Integer(7);
    // The text's count claims 6 bytes, but only "ab" and the two integer bytes follow, so the text
    // fails.
    RecordReader reader(bytes);
    std::string text = "old";
    std::int16_t number = 5;
    reader.Text(text);
    reader.Integer(number);
    // Failure sticks: the integer reads 0 even though two bytes remain, and the text's old value
    // is replaced by an empty one.
    EXPECT_FALSE(reader.Complete());
    EXPECT_EQ(text, "");
    EXPECT_EQ(number, 0);
}

// 65536 is one more than a 16-bit count can say. A 70000-byte reserved text makes EncodeUserRecord
// give no bytes at all.
TEST(RecordCodec, ATextLongerThanItsCountCanSayFailsTheWriter) {
    RecordWriter writer;
    writer.Text(std::string(65536, 'x'));
    EXPECT_FALSE(writer.Complete());
    UserRecordState user;
    user.ReservedText2.assign(70000, 'r');
    EXPECT_FALSE(EncodeUserRecord(user));
}

// Four empty texts of 2 count bytes each plus one 2-byte integer make 10 zero bytes.
TEST(UserRecordLayout, EmptyRecordIsTenBytes) {
    EXPECT_EQ(EncodeUserRecord({}), std::string(10, '\0'));
}

// The field order is the three reserved texts, the password, then the protect flag. Bytes after
// the last field are ignored when decoding.
TEST(UserRecordLayout, FieldsInFileOrder) {
    UserRecordState user;
    user.ReservedText1 = "r1";
    user.ReservedText2 = "r2";
    user.ReservedText3 = "r3";
    user.SaverPassword = "pw";
    user.PasswordProtect = 1;
    const std::string bytes = Text("r1") + Text("r2") + Text("r3") + Text("pw") + Integer(1);
    EXPECT_EQ(EncodeUserRecord(user), bytes);
    EXPECT_EQ(DecodeUserRecord(bytes), user);
    EXPECT_EQ(DecodeUserRecord(bytes + "trailing bytes"), user);
}

// Every cut, including one that falls exactly between two fields, must fail rather than read the
// missing fields as empty.
TEST(UserRecordLayout, EveryShorterPrefixFailsToDecode) {
    const std::string bytes = Text("r1") + Text("") + Text("r3") + Text("secret") + Integer(1);
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(DecodeUserRecord(bytes.substr(0, length))) << length;
    EXPECT_TRUE(DecodeUserRecord(bytes));
}

// Every field of the project record holds a value of its own, so a field out of place shows.
struct NumberedProject {
    // Filled field by field as the constructor assigns values.
    ProjectRecord record;
    // Grows in step with record, one encoded field at a time, using the independent helpers.
    std::string bytes;
    // Counts the fields assigned so far, which makes each value unique.
    int next = 0;

    // Texts get "t" plus the field number, so no two texts are equal.
    void Text(std::string& field) {
        field = "t" + std::to_string(next++);
        bytes += recordtest::Text(field);
    }
    // Integers start at 1000 plus the field number, so none is 0 and none equals another.
    void Integer(std::int16_t& field) {
        field = static_cast<std::int16_t>(1000 + next++);
        bytes += recordtest::Integer(static_cast<std::uint16_t>(field));
    }
    // Fills every element of a fixed-size array in index order, as the file stores them.
    template <std::size_t N>
    void Texts(std::array<std::string, N>& fields) {
        for (auto& field : fields) Text(field);
    }

    // The calls run in file order. Since record and bytes are built together, this list is the
    // layout the tests assert.
    NumberedProject() {
        ProjectRecord& r = record;
        Text(r.ReservedTextA);
        Integer(r.ReservedNumberA);
        Text(r.ReservedTextB);
        Text(r.SaverName);
        Text(r.SaverNameSuffix);
        Text(r.UnusedName);
        Texts(r.AboutLines);
        Texts(r.SettingsLines);
        for (auto& flag : r.LinkFlags) Integer(flag);
        Texts(r.LinkUrls);
        Integer(r.LinkCount);
        Text(r.WebSiteName);
        Texts(r.UnusedSiteNames);
        Text(r.WebSiteAddress);
        Texts(r.UnusedSiteAddresses);
        Integer(r.StartMenuLink);
        Integer(r.DesktopLink);
        Text(r.InstallDir);
        Texts(r.UnusedFolders);
        Texts(r.ReservedTexts);
        Integer(r.ReservedNumberB);
        Texts(r.ReservedList);
        Integer(r.ReservedNumberC);
        Text(r.ReservedTextC);
    }
};

// An empty record is 58 empty texts and 17 zero integers: 58 * 2 + 17 * 2 = 150 bytes.
TEST(ProjectRecordLayout, EmptyRecordIsOneHundredFiftyBytes) {
    EXPECT_EQ(EncodeProjectRecord({}), std::string(150, '\0'));
    EXPECT_EQ(DecodeProjectRecord(std::string(150, '\0')), ProjectRecord{});
}

TEST(ProjectRecordLayout, FieldsInFileOrder) {
    const NumberedProject numbered;
    // The constructor must have visited 58 texts and 17 integers, 75 fields in all.
    EXPECT_EQ(numbered.next, 58 + 17);
    EXPECT_EQ(EncodeProjectRecord(numbered.record), numbered.bytes);
    EXPECT_EQ(DecodeProjectRecord(numbered.bytes), numbered.record);
    EXPECT_EQ(DecodeProjectRecord(numbered.bytes + std::string(9, '\x7F')), numbered.record) << "trailing bytes ignored";
}

// Checks each cut of the numbered record, even one byte short.
TEST(ProjectRecordLayout, EveryShorterPrefixFailsToDecode) {
    const std::string bytes = NumberedProject().bytes;
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(DecodeProjectRecord(bytes.substr(0, length))) << length;
}

// Captions are derived values and stay out of the encoded bytes.
TEST(ProjectRecordLayout, CaptionsAreNotPartOfTheFile) {
    ProjectRecord record;
    record.AboutCaptions[0] = "caption";
    EXPECT_EQ(EncodeProjectRecord(record), std::string(150, '\0'));
}

}  // namespace
