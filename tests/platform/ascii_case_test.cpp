#include "platform/runtime/ascii_case.h"

#include <gtest/gtest.h>

namespace {

// Only A to Z change case: the signs next to them and every byte of a UTF-8 or Latin-1 name stay
// as they are.
TEST(AsciiCase, OnlyTheLettersAToZChangeCase) {
    struct Case {
        std::string_view text, lower, upper;
    };
    const Case cases[] = {
        {"GLOWMAR.ini", "glowmar.ini", "GLOWMAR.INI"},
        {"@AZ[`az{", "@az[`az{", "@AZ[`AZ{"},
        {"\xC3\x84rger.JPG", "\xC3\x84rger.jpg", "\xC3\x84RGER.JPG"},  // "Ärger" in UTF-8
        {"\xC4\xE4.Mp3", "\xC4\xE4.mp3", "\xC4\xE4.MP3"},              // "Ää" in Latin-1
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::AsciiLowerCase(c.text), c.lower) << c.text;
        EXPECT_EQ(platform::AsciiUpperCase(c.text), c.upper) << c.text;
        EXPECT_TRUE(platform::EqualsIgnoringAsciiCase(c.lower, c.upper)) << c.text;
    }
}

TEST(AsciiCase, NamesMatchWithoutCaseOnlyLetterForLetter) {
    EXPECT_TRUE(platform::EqualsIgnoringAsciiCase("Sound.WAV", "sound.wav"));
    EXPECT_FALSE(platform::EqualsIgnoringAsciiCase("\xC4.wav", "\xE4.wav"));
    EXPECT_FALSE(platform::EqualsIgnoringAsciiCase("sound.wav", "sound.wa"));
    EXPECT_FALSE(platform::EqualsIgnoringAsciiCase("[", "{"));
    EXPECT_TRUE(platform::EndsWithIgnoringAsciiCase("PIC.JPG", ".jpg"));
    EXPECT_FALSE(platform::EndsWithIgnoringAsciiCase("jpg", ".jpg"));
    EXPECT_TRUE(platform::StartsWithIgnoringAsciiCase("HTTPS://a", "https://"));
    EXPECT_FALSE(platform::StartsWithIgnoringAsciiCase("http", "http://"));
}

}  // namespace
