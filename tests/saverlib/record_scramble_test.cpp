/*
 * Checks that ScrambleField XORs each byte with the key byte at the same position, the key
 * repeating from its start. Applying it twice therefore restores the text, and an empty key leaves
 * the text unchanged.
 */
#include "saverlib/field_scramble.h"
#include "tests/saverlib/record_test_bytes.h"

#include <gtest/gtest.h>

namespace {

using namespace saver;

using recordtest::Scrambled;

TEST(FieldScramble, RepeatingXorWithTheKeyFromItsFirstByte) {
    const struct {
        std::string text;
        std::string_view key;
        std::string scrambled;
    } cases[] = {
        {"abc", kDefaultRecordKey, "\x15\x03\x15"},
        {"", kDefaultRecordKey, ""},
        {"t", kDefaultRecordKey, std::string(1, '\0')},  // equal to its key byte
        {"tavromkt", kDefaultRecordKey, std::string(8, '\0')},  // the eighth byte meets key byte 1 again
        {"ab", "", "ab"},
    };
    // Each case is checked in both directions, so the scrambled form must also be its own inverse.
    for (const auto& c : cases) {
        EXPECT_EQ(Scrambled(c.text, c.key), c.scrambled) << c.text;
        EXPECT_EQ(Scrambled(c.scrambled, c.key), c.text) << "twice restores " << c.text;
    }
}

}  // namespace
