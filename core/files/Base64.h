#pragma once
// Base64 in the two styles the game writes: the standard one with '=' padding (replay files) and
// the URL-safe one without padding (share codes, which travel in links).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarvok {

enum class Base64Style {
    Padded,     // A-Z a-z 0-9 + /, padded with '=' to a multiple of four characters
    UrlUnpadded // A-Z a-z 0-9 - _, no padding; the spare bits of the last character are zero
};

std::string encodeBase64(const std::vector<std::uint8_t>& bytes, Base64Style style);
// False for text that is not base64 of the style. The URL style also refuses a length no bytes
// give and spare bits that are not zero, so that every text it takes is the one encodeBase64
// writes.
bool decodeBase64(std::string_view text, Base64Style style, std::vector<std::uint8_t>& bytes);

} // namespace zarvok
