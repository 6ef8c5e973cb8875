/*
 * Pins down number-to-text and text-to-number conversions. NumberText writes a blank where a minus
 * would go for non-negative values. Format fills a mask's 0 and # places from the right.
 * TextToInteger and TextToLong accept only numeric text in range, rounding halves to even.
 * LeadingNumber reads whatever number begins the text and gives 0 when there is none.
 */
#include "platform/runtime/number_text.h"

#include <gtest/gtest.h>

namespace {

using platform::Format;
using platform::LeadingNumber;
using platform::NumberText;
using platform::TextToInteger;
using platform::TextToLong;

TEST(NumberText, NonNegativeNumbersGetALeadingBlank) {
    EXPECT_EQ(NumberText(5), " 5");
    EXPECT_EQ(NumberText(0), " 0");
    EXPECT_EQ(NumberText(-1), "-1");
    EXPECT_EQ(NumberText(std::int64_t{90000}), " 90000");
    // The float is shown as 66240.53, not as its exact binary value 66240.53125.
    EXPECT_EQ(NumberText(66240.53f), " 66240.53");
    EXPECT_EQ(NumberText(-0.5f), "-0.5");
}

TEST(NumberText, FormatMasks) {
    EXPECT_EQ(Format(7, "000"), "007");
    EXPECT_EQ(Format(24, "000"), "024");
    EXPECT_EQ(Format(7, "##"), "7");
    // A # place prints nothing for a zero digit, so zero under "#" is empty, while 0 places always
    // print a digit.
    EXPECT_EQ(Format(0, "#"), "");
    EXPECT_EQ(Format(0, "00"), "00");
    // Digits beyond the mask's places are kept, not dropped.
    EXPECT_EQ(Format(1234, "00"), "1234");
    // The minus sign goes ahead of the zero padding.
    EXPECT_EQ(Format(-3, "00"), "-03");
    // Other characters stand where the mask has them; digits fill the places from the right.
    EXPECT_EQ(Format(5, "          ##"), "          5");
    EXPECT_EQ(Format(45, "         ###"), "         45");
    EXPECT_EQ(Format(123, "  ##"), "  123");
    EXPECT_EQ(Format(7, "0-0"), "0-7");
    // Leftover digits all land at the leftmost place: 1234 under "#-#" puts 4 right of the dash
    // and 123 left of it.
    EXPECT_EQ(Format(1234, "#-#"), "123-4");
}

TEST(NumberText, StoredTextsConvertToIntegers) {
    struct Case {
        const char* text;
        std::optional<std::int16_t> expected;
    };
    // Halves round to even (2.5 gives 2, 3.5 gives 4, -2.5 gives -2) and exponents are read. Hex,
    // nan, inf, trailing letters, a doubled sign and anything outside 16 bits give no value.
    const Case cases[] = {
        {" 5", 5},     {"-1", -1},     {"7 ", 7},         {"\t12", 12},       {"+3", 3},
        {"2.5", 2},    {"3.5", 4},     {"-2.5", -2},      {"1e2", 100},       {"32767", 32767},
        {"-32768", -32768},            {"32768", std::nullopt},                {"-32769", std::nullopt},
        {"", std::nullopt},            {"   ", std::nullopt},                  {"abc", std::nullopt},
        {"5abc", std::nullopt},        {"--5", std::nullopt},                  {"nan", std::nullopt},
        {"inf", std::nullopt},         {"1e400", std::nullopt},                {"0x10", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TextToInteger(c.text), c.expected) << '"' << c.text << '"';
}

TEST(NumberText, LongsHaveTheirOwnRange) {
    EXPECT_EQ(TextToLong(" 40000"), 40000);
    EXPECT_EQ(TextToLong("2147483647"), 2147483647);
    // This is one past the 32-bit maximum, so it is refused rather than wrapped.
    EXPECT_EQ(TextToLong("2147483648"), std::nullopt);
}

TEST(NumberText, LeadingNumberTakesThePrefix) {
    EXPECT_EQ(LeadingNumber(" 90000"), 90000);
    EXPECT_EQ(LeadingNumber("12:34"), 12);
    EXPECT_EQ(LeadingNumber("abc"), 0);
    EXPECT_EQ(LeadingNumber(""), 0);
    // The prefix may carry a fraction, rounded half to even: 0.5 gives 0 and 1.5 gives 2.
    EXPECT_EQ(LeadingNumber("0.5"), 0);
    EXPECT_EQ(LeadingNumber("1.5x"), 2);
    // Too large a prefix saturates at the 32-bit maximum instead of failing.
    EXPECT_EQ(LeadingNumber("99999999999"), 2147483647);
}

}  // namespace
