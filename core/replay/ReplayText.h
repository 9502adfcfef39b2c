#pragma once
// The pieces a replay's lines are made of: hashes, hex, escaped text and numbers, and how
// a message shows a bad token. Only the replay's own files use them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvok::replay {

using Bytes = std::vector<std::uint8_t>;
using Fields = std::vector<std::string_view>;

// 64-bit FNV-1a of the bytes.
std::uint64_t fnv1a(const Bytes& bytes);
// 16 lower-case hex digits, and back (exactly 16 digits of either case).
std::string hex16(std::uint64_t value);
std::optional<std::uint64_t> parseHex16(std::string_view text);
// Text fit for one field: bytes up to the space, '%' and 0x7f as '%' and two hex digits; and
// back (empty for a '%' without two hex digits).
std::string escapeText(std::string_view text);
std::optional<std::string> unescapeText(std::string_view text);
// A double written in decimal as shortestText writes it (core/files/DecimalText.h), read back.
bool parseDouble(std::string_view token, double& value);
// A token as a message shows it: quoted, control characters as '?', cut short when long.
std::string echoed(std::string_view token);
// text with every occurrence of from replaced by to.
std::string replacedAll(std::string text, const std::string& from, const std::string& to);
// The fields of a line, split at each space.
void splitFields(std::string_view line, Fields& fields);

} // namespace zarvok::replay
