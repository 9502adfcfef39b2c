/*
 * Converts bytes to base64 text and back, packing three bytes into a 24-bit group that is read as
 * four 6-bit digits. A digit's value is its position in the style's alphabet: encoding indexes the
 * string and decoding searches it. The styles differ in the last two digits and in how a short
 * last group is written and checked.
 */
#include "core/files/Base64.h"

#include <algorithm>

namespace zarvok {

namespace {

constexpr std::string_view PaddedAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view UrlAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string_view alphabetOf(Base64Style style) {
    return style == Base64Style::Padded ? PaddedAlphabet : UrlAlphabet;
}

// The '=' at the end of padded text; false when the text cannot be padded base64.
bool paddingOf(std::string_view text, std::size_t& padding) {
    if (text.size() % 4 != 0) return false;
    // Only the end is looked at; an '=' anywhere else fails later, as it is not in the alphabet.
    padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    return true;
}

} // namespace

std::string encodeBase64(const std::vector<std::uint8_t>& bytes, Base64Style style) {
    const std::string_view alphabet = alphabetOf(style);
    std::string text;
    // Rounds up to whole groups: 4 bytes reserve 8 characters. The unpadded style uses 6 of them.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = std::uint32_t(bytes[at]) << 16;
        if (count > 1) group |= std::uint32_t(bytes[at + 1]) << 8;
        if (count > 2) group |= bytes[at + 2];
        // A group of count bytes needs count + 1 digits: one byte gives two, taken at shifts 18
        // and 12.
        for (std::size_t i = 0; i <= count; ++i) text += alphabet[(group >> (18 - 6 * i)) & 63];
        if (style == Base64Style::Padded) text.append(3 - count, '=');
    }
    return text;
}

// When it returns false, bytes may still hold the groups decoded before the bad character.
bool decodeBase64(std::string_view text, Base64Style style, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::size_t padding = 0;
    if (style == Base64Style::Padded && !paddingOf(text, padding)) return false;
    const std::size_t digits = text.size() - padding;
    // A last group of one character holds no whole byte.
    if (style == Base64Style::UrlUnpadded && digits % 4 == 1) return false;
    const std::string_view alphabet = alphabetOf(style);
    bytes.reserve(digits / 4 * 3 + 2);
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const std::size_t value = alphabet.find(text[i]);
        if (value == std::string_view::npos) return false;
        group = group << 6 | std::uint32_t(value);
        if (i % 4 == 3) {
            for (int shift : {16, 8, 0}) bytes.push_back(std::uint8_t(group >> shift));
            group = 0;
        }
    }
    const std::size_t spare = digits % 4 == 0 ? 0 : 4 - digits % 4; // characters short of a group
    if (spare == 0) return true;
    // Each missing character leaves two unused bits: two digits carry 12 bits for one byte, so 4
    // are spare; three carry 18 for two bytes, so 2 are.
    const std::uint32_t spareBits = 2 * std::uint32_t(spare);
    if (style == Base64Style::UrlUnpadded && (group & ((1u << spareBits) - 1)) != 0) return false;
    // Moves the digits to where a full group would have them, so the bytes again start at bit 16.
    group <<= 6 * spare;
    bytes.push_back(std::uint8_t(group >> 16));
    if (spare == 1) bytes.push_back(std::uint8_t(group >> 8));
    return true;
}

} // namespace zarvok
