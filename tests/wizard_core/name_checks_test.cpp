/*
 * Checks wizard::IsValidPath, which trims surrounding blanks from its argument in place. It
 * accepts only an absolute path or one under ~/, of at most 255 bytes, with no ".", "..", empty
 * parts, wildcards or tabs. Also checks IsValidSaverName, which refuses the empty name and
 * characters that a section or folder name cannot hold.
 */
#include "wizard/core/name_checks.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* typed;
    bool valid;
    const char* stored;  // the trimmed text the caller keeps
};

// Quotes the typed text so blanks and the empty string stay visible in test names and failures.
void PrintTo(const PathCase& c, std::ostream* out) { *out << '"' << c.typed << '"'; }

class IsValidPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(IsValidPathTest, ChecksThePosixForm) {
    std::string path = GetParam().typed;
    EXPECT_EQ(wizard::IsValidPath(path), GetParam().valid) << GetParam().typed;
    // The argument is checked after the call, because trimming changes it; "   " ends up empty.
    EXPECT_EQ(path, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsValidPathTest,
    ::testing::Values(PathCase{"~/.local/share/savers/My Saver", true, "~/.local/share/savers/My Saver"},
                      PathCase{"  /opt/savers/x/  ", true, "/opt/savers/x/"}, PathCase{"/", true, "/"},
                      PathCase{"relative/x", false, "relative/x"}, PathCase{"~user/x", false, "~user/x"},
                      PathCase{"c:\\Program Files\\X", false, "c:\\Program Files\\X"},
                      PathCase{"/a/../b", false, "/a/../b"}, PathCase{"/a/./b", false, "/a/./b"},
                      PathCase{"/a//b", false, "/a//b"}, PathCase{"/a/*", false, "/a/*"}, PathCase{"/a?", false, "/a?"},
                      PathCase{"/a\tb", false, "/a\tb"}, PathCase{"", false, ""}, PathCase{"   ", false, ""}));

TEST(IsValidPathTest, AtMost255Bytes) {
    // 1 + 254 = 255 bytes is accepted; one more byte is refused.
    std::string longest = "/" + std::string(254, 'a');
    EXPECT_TRUE(wizard::IsValidPath(longest));
    std::string tooLong = "/" + std::string(255, 'a');
    EXPECT_FALSE(wizard::IsValidPath(tooLong));
}

TEST(SaverNameTest, RefusesWhatASectionOrFolderNameCannotHold) {
    EXPECT_TRUE(wizard::IsValidSaverName("My Saver 2"));
    EXPECT_TRUE(wizard::IsValidSaverName("Sommerferien är"));
    EXPECT_FALSE(wizard::IsValidSaverName(""));
    // Each refused character is tried between two letters. Its code is printed on failure because
    // some of these characters are unprintable.
    for (char c : std::string("\\/:*?\"<>|[]=;\x01\x7f"))
        EXPECT_FALSE(wizard::IsValidSaverName(std::string("a") + c + "b")) << int(c);
}

}  // namespace
