/*
 * Builds the tokens of a replay's lines and reads them back, with splitFields cutting a line at
 * its spaces. The functions that read a token give an empty optional or false for bad input
 * instead of throwing, so the caller words the message and can quote the token through echoed. The
 * functions share no state.
 */
#include "core/replay/ReplayText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace zarvok::replay {

namespace {

constexpr std::size_t EchoedChars = 24; // of a bad token in a message

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool needsEscape(unsigned char byte) {
    // Escaping the space and the controls below it, such as a newline, keeps a text within one
    // field of one line, and escaping '%' lets unescapeText tell a real one from an escape. Bytes
    // from 0x80 up pass unchanged.
    return byte <= 0x20 || byte == '%' || byte == 0x7f;
}

} // namespace

std::uint64_t fnv1a(const Bytes& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3ull;
    return hash;
}

std::string hex16(std::uint64_t value) {
    std::array<char, 16> digits{};
    const auto [end, problem] =
        std::to_chars(digits.data(), digits.data() + digits.size(), value, 16);
    const std::string text(digits.data(), end);
    // to_chars leaves out leading zeros, but parseHex16 takes exactly 16 digits: 255 gives "ff",
    // filled up with 14 zeros.
    return std::string(16 - text.size(), '0') + text;
}

std::optional<std::uint64_t> parseHex16(std::string_view text) {
    if (text.size() != 16) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value << 4 | std::uint64_t(digit);
    }
    return value;
}

std::string escapeText(std::string_view text) {
    static constexpr std::string_view Digits = "0123456789ABCDEF";
    std::string escaped;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!needsEscape(byte)) {
            escaped += c;
            continue;
        }
        escaped += '%';
        escaped += Digits[byte >> 4];
        escaped += Digits[byte & 15];
    }
    return escaped;
}

std::optional<std::string> unescapeText(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            plain += text[i];
            continue;
        }
        // Both digits must lie within the text: in "a%4" the '%' is at 1, and 1 + 2 reaches the
        // size 3, so it is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexDigitValue(text[i + 1]);
        const int low = hexDigitValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        plain += char(high << 4 | low);
        i += 2;
    }
    return plain;
}

// A double written in decimal, with an optional '-' and exponent: no "inf", "nan", hex nor '+'
// before it, which the conversions differ on.
bool parseDouble(std::string_view token, double& value) {
    if (token.empty() || token.front() == '+' ||
        token.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return false;
#ifdef __cpp_lib_to_chars
    const char* end = token.data() + token.size();
    const auto [stop, problem] = std::from_chars(token.data(), end, value);
    // The whole token must be used up: "1.5-2" is refused, although value then already holds 1.5.
    return problem == std::errc() && stop == end;
#else
    const std::string text(token);
    char* stop = nullptr;
    value = std::strtod(text.c_str(), &stop);
    return stop == text.c_str() + text.size() && std::isfinite(value);
#endif
}

// A token as a message shows it: quoted, control characters as '?', cut short when it is long.
std::string echoed(std::string_view token) {
    std::string shown(token.substr(0, EchoedChars));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return "'" + shown + (token.size() > EchoedChars ? "...'" : "'");
}

// text with every whole occurrence of from replaced by to.
std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        // Searching on after the inserted text keeps a to that contains from, such as "aa" for
        // "a", from being replaced without end.
        at += to.size();
    }
    return text;
}

void splitFields(std::string_view line, Fields& fields) {
    fields.clear();
    for (std::size_t start = 0;;) {
        const std::size_t space = line.find(' ', start);
        // For the last field space is npos, and substr stops at the line's end. Two spaces in a
        // row give an empty field, so an empty text keeps its place.
        fields.push_back(line.substr(start, space - start));
        if (space == std::string_view::npos) return;
        start = space + 1;
    }
}

} // namespace zarvok::replay
