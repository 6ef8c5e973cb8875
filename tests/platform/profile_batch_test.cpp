/*
 * Checks ProfileBatch against the one-key profile functions. Random runs apply the same edits to a
 * batch and, through ProfileWithValue, ProfileWithoutKey and ProfileWithoutSection, to a plain
 * string, then require the same bytes after every step. Each key must also read from the batch as
 * FindProfileEntry and CutProfileValue read it from those bytes. The BatchFile fixture then covers
 * the file side: edits stay in memory until Commit, which swaps in a new file only when the bytes
 * changed, and an unreadable path refuses every edit.
 */
#include "platform/files/profile_batch.h"

#include "platform/files/profile_document.h"
#include "platform/files/profile_file.h"
#include "platform/files/whole_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using platform::ProfileBatch;

// Files whose line structure the edits must keep: line endings of both kinds, a last line without
// ending or with a CR alone, a byte order mark, comments, repeated sections and keys, blanks
// around names, lines before the first header.
const char* const kFiles[] = {
    "",
    "\xEF\xBB\xBF",
    "\xEF\xBB\xBF[csound]\r\nA.JPG=x\r\n",
    "[csound]\r\nSoundFileCount= 2\r\nbeach.jpg=a.wav\r\n\r\n[TextRec]\r\nCommonTextFlag= 0\r\n",
    "; top\nloose=1\n[ csound ]\nBEACH.JPG = b.mid\n;c\n[TextRec]\nx=1\n[csound]\nbeach.jpg=second\n",
    "[csound]\na=1\r",
    "[csound]\r\na=1\r",
    "[csound]\rbeach.jpg=a.wav\r;c\r[TextRec]\rx=1\r",
    "[csound]",
    "[csound]\nlast=1",
    "[TextRec]\n\n\n[csound]\n=empty\nk\n\n",
    "[GLOWMAR]\r\nImgDir=c\r\n[csound]\r\nFlag1_a.jpg= 1\r\n[csound]\r\nFlag1_A.JPG= 0\r\n",
};

// The names differ in case and surrounding blanks from those in the files, to reach case-blind and
// trimmed matching. "new" and "fresh" appear in no file, so edits also add sections and keys.
const char* const kSections[] = {"csound", "CSOUND", " TextRec ", "GLOWMAR", "new"};
const char* const kKeys[] = {"beach.jpg", "BEACH.JPG", "a", "Flag1_a.jpg", " last ", "SoundFileCount", "fresh", "k"};
// "bad\nvalue" holds a line break, so whether Write accepts it is settled by
// IsWritableProfileEntry.
const char* const kValues[] = {"", " 1", "a.wav", "\"quoted\"", "two words ", "bad\nvalue"};

// The order fixes the values 0, 1 and 2 that the cast at the random step relies on.
enum class Edit { Write, DeleteKey, DeleteSection };

// Every key read from the batch reads as ReadProfileString reads it from the batch's bytes.
void ExpectReadsOf(const ProfileBatch& batch, const std::string& trace) {
    const std::string bytes = batch.Bytes();
    for (const char* section : kSections)
        for (const char* key : kKeys)
            for (const std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{81}, std::string::npos}) {
                // A size works like a C buffer with room for its terminator: 0 and 1 give an empty
                // string, 3 keeps at most 2 bytes, and npos - 1 cuts nothing.
                const std::string wanted =
                    size <= 1 ? std::string() : std::string(platform::CutProfileValue(platform::FindProfileEntry(bytes, section, key).value, size - 1));
                EXPECT_EQ(batch.Read(section, key, size), wanted) << trace << " read [" << section << "] " << key << " size " << size;
            }
}

// Every edit in a row on the batch gives the bytes that the one-key edits give one after another,
// and the batch reads each key as the file would read.
TEST(ProfileBatch, ManyEditsGiveTheBytesOfOneKeyEditsInTurn) {
    // A fixed seed makes every failing trace repeat.
    std::mt19937 random(14);
    const auto pick = [&](auto& table) { return table[random() % std::size(table)]; };
    for (const char* file : kFiles) {
        for (int run = 0; run < 20; ++run) {
            ProfileBatch batch = ProfileBatch::FromBytes(file);
            std::string expected = file;
            for (int step = 0; step < 12; ++step) {
                const std::string section = pick(kSections), key = pick(kKeys), value = pick(kValues);
                // One step in five deletes a whole section. Otherwise a second draw picks Write or
                // DeleteKey, so the files keep content across the 12 steps.
                const auto edit = static_cast<Edit>(random() % 5 == 0 ? 2 : random() % 2);
                std::string trace = "file \"" + std::string(file) + "\" run " + std::to_string(run) + " step " +
                                    std::to_string(step) + ": " + std::to_string(static_cast<int>(edit)) + " [" + section +
                                    "] " + key + "=" + value;
                if (edit == Edit::Write) {
                    const bool allowed = platform::IsWritableProfileEntry(section, key, value);
                    EXPECT_EQ(batch.Write(section, key, value), allowed) << trace;
                    // A refused write must leave the bytes as they were, so the expected string
                    // moves on only when the write is allowed.
                    if (allowed) expected = platform::ProfileWithValue(expected, section, key, value);
                } else if (edit == Edit::DeleteKey) {
                    // Deleting an absent key still succeeds.
                    EXPECT_TRUE(batch.DeleteKey(section, key)) << trace;
                    expected = platform::ProfileWithoutKey(expected, section, key);
                } else {
                    EXPECT_TRUE(batch.DeleteSection(section)) << trace;
                    expected = platform::ProfileWithoutSection(expected, section);
                }
                // ASSERT ends the run at the first difference, since every later step would differ
                // too.
                ASSERT_EQ(batch.Bytes(), expected) << trace;
                ExpectReadsOf(batch, trace);
            }
        }
    }
}

struct BatchFile : ::testing::Test {
    testsupport::TempFolder folder;
    std::string path = folder.Path() + "/GLOWMAR.INI";

    std::string Bytes() const { return platform::ReadWholeFile(path).bytes; }
    // The inode tells a file swapped in by rename from one rewritten in place. The stat result
    // goes unchecked, and the zeroed struct gives 0 for a missing file.
    ino_t Inode() const {
        struct stat status {};
        ::stat(path.c_str(), &status);
        return status.st_ino;
    }
};

TEST_F(BatchFile, CommitReplacesTheFileOnceAndOnlyWhenChanged) {
    ASSERT_TRUE(platform::WriteProfileString("csound", "a.jpg", "x.wav", path));
    ProfileBatch batch(path);
    // The delete and the 50 writes all stay in the batch. The file on disk still holds its one key
    // until Commit.
    ASSERT_TRUE(batch.DeleteSection("csound"));
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(batch.Write("csound", "img" + std::to_string(i) + ".jpg", "s.wav"));
    EXPECT_EQ(Bytes(), "[csound]\na.jpg=x.wav\n") << "nothing reaches the file before Commit";
    const auto before = Inode();
    ASSERT_TRUE(batch.Commit());
    EXPECT_NE(Inode(), before) << "the file is replaced, not written in place";
    EXPECT_EQ(platform::ReadProfileString("CSOUND", "IMG49.JPG", 81, path), "s.wav");
    // a.jpg is gone because its section was deleted before the new keys went in.
    EXPECT_EQ(platform::ReadProfileString("csound", "a.jpg", 81, path), "");

    const auto committed = Inode();
    ProfileBatch unchanged(path);
    ASSERT_TRUE(unchanged.Write("csound", "img0.jpg", "s.wav"));
    ASSERT_TRUE(unchanged.Commit());
    // Commit still reports success here, but with identical bytes it writes nothing.
    EXPECT_EQ(Inode(), committed) << "an edit that changes nothing leaves the file alone";
}

TEST_F(BatchFile, MissingFileIsCreatedAndUnreadableOneRefusesEveryEdit) {
    ProfileBatch created(path);
    ASSERT_TRUE(created.Write("TextRec", "CommonTextFlag", " 1"));
    ASSERT_TRUE(created.Commit());
    EXPECT_EQ(Bytes(), "[TextRec]\nCommonTextFlag= 1\n");

    // The folder itself is handed over as the file, so reading it fails. After that, every edit
    // and Commit report false.
    const std::string folderAsFile = folder.Path();
    ProfileBatch unreadable(folderAsFile);
    EXPECT_FALSE(unreadable.Write("csound", "a", "b"));
    EXPECT_FALSE(unreadable.DeleteSection("csound"));
    EXPECT_FALSE(unreadable.Commit());
}

}  // namespace
