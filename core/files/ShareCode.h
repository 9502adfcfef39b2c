#pragma once
// The codes players send each other, in a link or pasted as text: levels now, runs later. Every
// kind shares one frame, which never changes: "Z", the kind's letter, the format's version as one
// digit, then in URL-safe base64 (no padding) the payload and a CRC-32 of the kind's letter, the
// version's digit and the payload. docs/SHARING.md gives it byte by byte.
//
// Reading is total: any text gives either the payload or a refusal in words, and the payload only
// when its check holds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvok {

enum class ShareKind : std::uint8_t { Levels, Run };

// The longest code read or written, and the longest link around one; longer text is refused
// before anything of it is decoded.
inline constexpr std::size_t MaxShareCodeLength = 8000;
inline constexpr std::size_t MaxShareLinkLength = MaxShareCodeLength + 2000;
// Characters of the frame before the base64, and bytes of the check after the payload.
inline constexpr std::size_t ShareHeaderLength = 3;
inline constexpr std::size_t ShareCheckBytes = 4;
// The highest version one digit can say.
inline constexpr std::uint8_t MaxShareVersion = 35;

struct ShareCodeContent {
    ShareKind kind = ShareKind::Levels;
    std::uint8_t version = 1; // 1 to MaxShareVersion
    std::vector<std::uint8_t> payload;
};

// The code's text.
std::string writeShareCode(const ShareCodeContent& content);

// A link to the page with the code: ADDRESS#level=CODE (or #run=CODE for a run).
std::string shareLink(std::string_view address, ShareKind kind, std::string_view code);

struct ShareCodeReading {
    std::optional<ShareCodeContent> content;
    std::string refusal; // why there is no content, one sentence
};

// Reads a code of the kind, or a link that holds one after "#level=" (or "#run="), with spaces
// and line ends around it; newestVersion is the highest format of the kind this program reads.
ShareCodeReading readShareCode(std::string_view text, ShareKind kind, std::uint8_t newestVersion);

// The kind a code or a link is meant to be, to choose its reader: a run for a link with "#run="
// or a code that starts "ZR", levels for anything else (whose reader then says what is wrong).
ShareKind shareKindOf(std::string_view text);

// CRC-32 (the polynomial of zip and PNG) of the bytes.
std::uint32_t crc32(const std::uint8_t* bytes, std::size_t size);

} // namespace zarvok
