/*
 * Tests the small text helpers: the windows folder taken from WINDIR, short names of missing
 * paths, cutting at a null or at a length, doubling ampersands, and finding a last match.
 */
#include "saverlib/text_routines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using namespace saver;

TEST(TextRoutines, WindowsDirEndsInOneSeparator) {
    testsupport::TempFolder temp;
    EXPECT_EQ(GetWindowsDir(), temp.WindowsFolder() + "/");
    // "/" already ends in a separator, so none is added. setenv changes the environment of the
    // whole process.
    setenv("WINDIR", "/", 1);
    EXPECT_EQ(GetWindowsDir(), "/");
}

TEST(TextRoutines, ShortFileNameOfAMissingPathIsThePath) {
    testsupport::TempFolder temp;
    EXPECT_EQ(GetShortFileName(temp.File("no such folder/")), temp.File("no such folder/"));
    EXPECT_EQ(GetShortFileName(temp.Path()), temp.Path());
}

TEST(TextRoutines, TrimAtNull) {
    EXPECT_EQ(TrimAtNull("abc"), "abc");
    EXPECT_EQ(TrimAtNull(std::string_view("ab\0cd", 5)), "ab");
    EXPECT_EQ(TrimAtNull(std::string_view("\0x", 2)), "");
}

// A negative length is clamped to 0 and written back through n. A length past the end keeps the
// whole string. A cut that would fall inside a multi-byte character stops before that character.
TEST(TextRoutines, CutAtLength) {
    int n = -2;
    EXPECT_EQ(CutAtLength("abc", n), "");
    EXPECT_EQ(n, 0);
    n = 5;
    EXPECT_EQ(CutAtLength("abc", n), "abc");
    n = 2;
    EXPECT_EQ(CutAtLength("abc", n), "ab");
    n = 2;
    EXPECT_EQ(CutAtLength("a\xC3\xA9z", n), "a") << "never half a character";
}

TEST(TextRoutines, DoubleAmpersands) {
    EXPECT_EQ(DoubleAmpersands("R&D"), "R&&D");
    EXPECT_EQ(DoubleAmpersands("&&"), "&&&&");
    EXPECT_EQ(DoubleAmpersands("abc"), "abc");
    EXPECT_EQ(DoubleAmpersands("&"), "&&");
}

// The result is the 1-based position where the last match starts, or 0 when there is no match or
// the pattern is empty. For "bc" in "abcabc", the match starts at index 4, which gives 5.
// Overlapping matches count, so "aa" in "aaa" gives 2.
TEST(TextRoutines, FindLastOccurrence) {
    EXPECT_EQ(FindLastOccurrence("abc", "x"), 0);
    EXPECT_EQ(FindLastOccurrence("abcabc", "bc"), 5);
    EXPECT_EQ(FindLastOccurrence("aaa", "aa"), 2);
    EXPECT_EQ(FindLastOccurrence("/snd/a.wav", "/"), 5);
    EXPECT_EQ(FindLastOccurrence("abc", ""), 0);
}

}  // namespace
