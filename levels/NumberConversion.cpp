/*
 * Both readers make one pass from left to right and report, beside the value, whether they reached
 * the end of the text. The convert functions pass on just the value of that reading, so a caller
 * that must tell a whole number from a broken-off one has to use the readers. Empty text, or
 * spaces alone, reads as a fitting 0.
 */
#include "levels/NumberConversion.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace zarvok {

namespace {

std::size_t skipSpaces(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    return i;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length of a hexadecimal prefix at position i ("$", "x", "X", "0x", "0X"), or 0.
std::size_t hexPrefixLength(std::string_view text, std::size_t i) {
    if (i >= text.size()) return 0;
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') return 1;
    if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        return 2;
    return 0;
}

} // namespace

WholeNumberReading readWholeNumber(std::string_view text) {
    std::size_t i = skipSpaces(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const std::size_t prefix = hexPrefixLength(text, i);
    const std::uint32_t base = prefix > 0 ? 16u : 10u;
    i += prefix;
    std::uint32_t magnitude = 0; // wraps modulo 2^32
    std::uint64_t spelled = 0;   // the digits' own value, held up to just past 2^32
    for (; i < text.size(); ++i) {
        const int digit = base == 16 ? hexValue(text[i]) : (isDigit(text[i]) ? text[i] - '0' : -1);
        if (digit < 0) break;
        magnitude = magnitude * base + std::uint32_t(digit);
        // The cap keeps this sum within 64 bits however long the text is, and 2^33 is beyond 32
        // bits, so a capped number still differs from the value below. "4294967295" gives the
        // value -1 and counts as wrapped.
        spelled = std::min<std::uint64_t>(spelled * base + std::uint64_t(digit), 1ull << 33);
    }
    const bool fits = i == text.size();
    // At the first character that does not fit, the magnitude counts without its sign.
    const bool negated = fits && negative;
    // Negating the unsigned magnitude avoids signed overflow: "-2147483648" comes out exact, while
    // "-5x" gives 5.
    const auto value = std::int32_t(negated ? 0u - magnitude : magnitude);
    const std::int64_t meant = negated ? -std::int64_t(spelled) : std::int64_t(spelled);
    return {value, fits, value != meant};
}

std::int32_t convertWholeNumber(std::string_view text) {
    return readWholeNumber(text).value;
}

RealNumberReading readRealNumber(std::string_view text) {
    std::string digitsRead; // every digit seen, for the value of a text that does not fit
    std::size_t i = skipSpaces(text);
    const std::size_t start = i;
    auto readDigits = [&] {
        std::size_t count = 0;
        while (i < text.size() && isDigit(text[i])) digitsRead.push_back(text[i++]), ++count;
        return count;
    };
    // The point and the exponent mark leave no trace in the collected digits, so "2.5x" gives 25
    // and "1.5e3x" gives 153.
    auto doesNotFit = [&] {
        return RealNumberReading{
            digitsRead.empty() ? 0.0 : std::strtod(digitsRead.c_str(), nullptr), false};
    };

    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    readDigits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        readDigits();
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (readDigits() == 0) return doesNotFit();
    }
    if (i < text.size()) return doesNotFit();
    if (digitsRead.empty()) return {0.0, true};
    // strtod needs a terminated string, which a view does not promise. Only decimal forms get this
    // far, so its own hexadecimal, "inf" and "nan" spellings do not come into play.
    const std::string whole(text.substr(start));
    return {std::strtod(whole.c_str(), nullptr), true};
}

double convertRealNumber(std::string_view text) {
    return readRealNumber(text).value;
}

} // namespace zarvok
