/*
 * Checks that HashPassword gives a salted yescrypt string marked by "$y$", that
 * PasswordMatchesHash accepts only the exact password, and that empty, malformed or NUL-bearing
 * input never matches.
 */
#include "platform/runtime/password_hash.h"

#include <gtest/gtest.h>

namespace {

using platform::HashPassword;
using platform::PasswordMatchesHash;

TEST(PasswordHash, HashIsSaltedYescryptThatOnlyTheRightPasswordMatches) {
    const std::string hash = HashPassword("Sesame12");
    ASSERT_TRUE(hash.starts_with("$y$")) << hash;
    EXPECT_EQ(hash.find("Sesame12"), std::string::npos);
    // Each hash draws a fresh salt, so hashes must be compared through PasswordMatchesHash, never
    // by string equality.
    EXPECT_NE(HashPassword("Sesame12"), hash) << "a fresh salt each time";

    EXPECT_TRUE(PasswordMatchesHash("Sesame12", hash));
    for (const char* wrong : {"sesame12", "Sesame1", "Sesame123", ""}) EXPECT_FALSE(PasswordMatchesHash(wrong, hash)) << wrong;
}

TEST(PasswordHash, EmptyOrMalformedHashMatchesNothing) {
    for (const char* hash : {"", "*0", "$y$", "plain", "Sesame12"}) {
        EXPECT_FALSE(PasswordMatchesHash("", hash)) << hash;
        EXPECT_FALSE(PasswordMatchesHash("Sesame12", hash)) << hash;
    }
}

// A NUL would end a C string early, so it is refused instead of the shorter prefix being hashed or
// compared.
TEST(PasswordHash, NulBytesAreRefusedRatherThanCut) {
    EXPECT_EQ(HashPassword(std::string_view("ab\0cd", 5)), "");
    const std::string hash = HashPassword("ab");
    EXPECT_FALSE(PasswordMatchesHash(std::string_view("ab\0cd", 5), hash));
    EXPECT_FALSE(PasswordMatchesHash("ab", hash + std::string(1, '\0')));
}

}  // namespace
