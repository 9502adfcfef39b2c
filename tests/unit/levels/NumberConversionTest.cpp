// The forgiving conversion of text to numbers used by the levels file and the clock.
#include "levels/NumberConversion.h"

#include <gtest/gtest.h>

namespace zarvok {
namespace {

// Pins down how text becomes numbers, including text that is only partly a number, through tables
// of inputs and expected results. convertWholeNumber gives just the value, readWholeNumber adds
// whether the text fitted and whether it wrapped, and convertRealNumber does the same job for
// fractions.
struct WholeCase {
    const char* text;
    std::int32_t expected;
};

TEST(NumberConversion, WholeNumbers) {
    // Leading spaces are skipped but a tab is not, and $, x and 0x start hex digits. Text after
    // the number can cost the sign: "-5" gives -5, "-5x" gives 5. Values wrap at 32 bits, so
    // 4294967297 = 2^32 + 1 gives 1.
    const WholeCase cases[] = {
        {"15", 15},        {"  15", 15},
        {"+7", 7},         {"-5", -5},
        {"15 ms", 15},     {"-5x", 5},
        {"abc", 0},        {"", 0},
        {"\t15", 0},       {"$1F", 31},
        {"0x1f", 31},      {"0X10", 16},
        {"x10", 16},       {"X0a", 10},
        {"-$10", -16},     {"$1G", 1},
        {"$", 0},          {"-", 0},
        {"300", 300},      {"0.95", 0},
        {"4294967297", 1}, {"2147483648", std::int32_t(0x80000000u)},
    };
    for (const auto& c : cases) EXPECT_EQ(convertWholeNumber(c.text), c.expected) << c.text;
}

TEST(NumberConversion, RowCharactersGiveTheirDigitOrZero) {
    for (char c = 0x20; c < 0x7F; ++c) {
        const std::string text(1, c);
        const int expected = c >= '0' && c <= '9' ? c - '0' : 0;
        EXPECT_EQ(convertWholeNumber(text), expected) << text;
    }
}

// What the checker tells a level author: whether the text was wholly a number, and whether 32
// bits could hold the number its digits spell.
TEST(NumberConversion, WholeNumberReadingsSayWhetherTheTextFitsAndWhetherItWrapped) {
    struct ReadingCase {
        const char* text;
        std::int32_t value;
        bool fits;
        bool wrapped;
    };
    // The two flags are independent: "4294967311" is wholly a number yet wraps to 15, while "15 "
    // does not wrap but fails to fit because of its trailing space.
    const ReadingCase cases[] = {
        {"15", 15, true, false},
        {"15 ", 15, false, false},
        {"-5 ", 5, false, false},
        {"2147483647", 2147483647, true, false},
        {"-2147483648", std::int32_t(0x80000000u), true, false},
        {"2147483648", std::int32_t(0x80000000u), true, true},
        {"4294967311", 15, true, true},
        {"4294967298", 2, true, true},
        {"-4294967297", -1, true, true},
        {"99999999999999999999999", -159383553, true, true},
        {"4294967311 ms", 15, false, true},
        {"$100000002", 2, true, true},
        {"abc", 0, false, false},
    };
    for (const auto& c : cases) {
        const WholeNumberReading reading = readWholeNumber(c.text);
        EXPECT_EQ(reading.value, c.value) << c.text;
        EXPECT_EQ(reading.fits, c.fits) << c.text;
        EXPECT_EQ(reading.wrapped, c.wrapped) << c.text;
    }
}

struct RealCase {
    const char* text;
    double expected;
};

TEST(NumberConversion, RealNumbers) {
    // Trailing text makes the digits run together without point, exponent or sign: "0.95 " gives
    // 95 and "1.5e3x" gives 153. A comma ends the number, so "0,95" gives 0.
    const RealCase cases[] = {
        {"0.95", 0.95},    {"  0.5", 0.5}, {"-1.5", -1.5}, {".25", 0.25},   {"1e-1", 0.1},
        {"2E2", 200.0},    {"5.", 5.0},    {"", 0.0},      {"0.95 ", 95.0}, {"0,95", 0.0},
        {"1.5e3x", 153.0}, {"-0.5 ", 5.0}, {"abc", 0.0},   {"5E", 5.0},     {"1", 1.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(convertRealNumber(c.text), c.expected) << c.text;
}

} // namespace
} // namespace zarvok
