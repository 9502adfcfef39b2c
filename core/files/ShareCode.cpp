/*
 * Frames a payload as a short text code and reads such text back, alone or inside a link. Writing
 * appends a CRC to the payload, encodes both and puts three plain characters in front. Reading
 * goes the other way in stages: find the code, limit its length, look at its characters, decode,
 * compare the CRC, and only then interpret the kind and version. The first stage that fails
 * returns its own refusal, and no content leaves before the CRC matches.
 */
#include "core/files/ShareCode.h"

#include "core/files/Base64.h"

#include <array>

namespace zarvok {

namespace {

constexpr char Magic = 'Z';
// A digit's place is its version: '1' is 1, 'A' is 10, 'Z' is 35.
constexpr std::string_view VersionDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view CodeCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

struct KindNames {
    ShareKind kind;
    char letter;
    std::string_view linkKey; // the key of the link's part that holds the code
    std::string_view words;   // what a refusal calls a code of the kind
};
// namesOf picks entries by position, Levels first, so a new kind needs a change there as well as
// here.
constexpr std::array<KindNames, 2> Kinds{{
    {ShareKind::Levels, 'L', "level", "a level code"},
    {ShareKind::Run, 'R', "run", "a challenge code"},
}};

const KindNames& namesOf(ShareKind kind) {
    return Kinds[kind == ShareKind::Levels ? 0 : 1];
}

const KindNames* kindWithLetter(char letter) {
    for (const KindNames& names : Kinds)
        if (names.letter == letter) return &names;
    return nullptr;
}

ShareCodeReading refused(std::string why) {
    return {std::nullopt, std::move(why)};
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view Blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(Blanks);
    // Text of blanks alone becomes empty, which readShareCode refuses as an empty code.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// The code in a link: the value of the kind's key in the part after '#' (keys and values joined
// by '=' and parted by '&'); the text itself when it has no '#'; nothing when a link has no such
// key.
std::optional<std::string_view> codeOfLink(std::string_view text, ShareKind kind) {
    const std::size_t hash = text.find('#');
    if (hash == std::string_view::npos) return text;
    std::string_view rest = text.substr(hash + 1);
    // With the '=' included, a longer key such as "levels=" does not match "level=".
    const std::string key = std::string(namesOf(kind).linkKey) + "=";
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        // Without an '&', amp is npos and substr takes all the rest. In "x=1&level=CODE" the first
        // turn skips "x=1" and the second returns "CODE".
        const std::string_view part = rest.substr(0, amp);
        if (part.starts_with(key)) return part.substr(key.size());
        if (amp == std::string_view::npos) break;
        rest = rest.substr(amp + 1);
    }
    return std::nullopt;
}

// A character as a refusal shows it.
std::string shown(char c) {
    // Bytes from 0x80 up fail one of the two tests whether char is signed or not, so a lone byte
    // of a UTF-8 sequence never gets into the message.
    if (c > ' ' && c < 0x7f) return std::string("'") + c + "'";
    return "a character that is not a plain letter";
}

// The letter and the version's digit are part of the check, so a change to either is noticed just
// as one in the payload is. Reader and writer both call this, which keeps their byte order the
// same.
std::uint32_t checkOf(char letter, char version, const std::uint8_t* payload, std::size_t size) {
    std::vector<std::uint8_t> checked{std::uint8_t(letter), std::uint8_t(version)};
    checked.insert(checked.end(), payload, payload + size);
    return crc32(checked.data(), checked.size());
}

std::string tooLong() {
    return "This code is too long: a Zarvok! code has at most " +
           std::to_string(MaxShareCodeLength) + " characters.";
}

// What the frame's header says once the check holds.
ShareCodeReading readHeader(char letter, char versionDigit, ShareKind kind,
                            std::uint8_t newestVersion) {
    const KindNames* found = kindWithLetter(letter);
    if (!found)
        return refused("This is a kind of Zarvok! code that this version does not know; it may "
                       "come from a newer version.");
    if (found->kind != kind)
        return refused("This is " + std::string(found->words) + ", not " +
                       std::string(namesOf(kind).words) + ".");
    const std::size_t version = VersionDigits.find(versionDigit);
    // Reached by '0' and by characters that a code may hold but that are no version, such as
    // lower-case letters or '-'.
    if (version == std::string_view::npos || version == 0)
        return refused("This code is damaged: its format is not one Zarvok! writes.");
    if (version > newestVersion)
        return refused("This code was made by a newer version of Zarvok! (format " +
                       std::to_string(version) + "); this one reads up to format " +
                       std::to_string(newestVersion) + ".");
    // The payload stays empty here; readShareCode moves it in.
    ShareCodeContent content;
    content.kind = kind;
    content.version = std::uint8_t(version);
    return {content, {}};
}

} // namespace

std::uint32_t crc32(const std::uint8_t* bytes, std::size_t size) {
    // Built on the first call and then kept. Each entry is the effect of one byte value worked
    // through bit by bit, so the loop below takes a whole byte per step.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    // Start value and final inversion cancel for empty input, which gives 0; the text "123456789"
    // gives 0xCBF43926.
    return crc ^ 0xFFFFFFFFu;
}

std::string writeShareCode(const ShareCodeContent& content) {
    const char letter = namesOf(content.kind).letter;
    // at() throws std::out_of_range for a version above MaxShareVersion.
    const char version = VersionDigits.at(content.version);
    std::vector<std::uint8_t> bytes = content.payload;
    const std::uint32_t check = checkOf(letter, version, bytes.data(), bytes.size());
    // Highest byte first, the order in which readShareCode puts the check together again.
    for (int shift : {24, 16, 8, 0}) bytes.push_back(std::uint8_t(check >> shift));
    return std::string{Magic, letter, version} + encodeBase64(bytes, Base64Style::UrlUnpadded);
}

std::string shareLink(std::string_view address, ShareKind kind, std::string_view code) {
    return std::string(address) + "#" + std::string(namesOf(kind).linkKey) + "=" +
           std::string(code);
}

ShareKind shareKindOf(std::string_view text) {
    const std::string_view code = trimmed(text.substr(0, MaxShareLinkLength));
    // In a link only the key decides, not the code's own letter; one with both keys counts as a
    // run.
    if (code.find('#') != std::string_view::npos)
        return codeOfLink(code, ShareKind::Run) ? ShareKind::Run : ShareKind::Levels;
    return code.size() >= 2 && code[0] == Magic && code[1] == namesOf(ShareKind::Run).letter
               ? ShareKind::Run
               : ShareKind::Levels;
}

ShareCodeReading readShareCode(std::string_view text, ShareKind kind, std::uint8_t newestVersion) {
    // Counts surrounding blanks too, as it comes before any trimming.
    if (text.size() > MaxShareLinkLength) return refused(tooLong());
    const std::optional<std::string_view> found = codeOfLink(trimmed(text), kind);
    if (!found)
        return refused("This link holds no Zarvok! code: it has no #" +
                       std::string(namesOf(kind).linkKey) + "= part.");
    const std::string_view code = *found;
    // A second limit is needed because text within the link's limit can still hold a code of up to
    // 2000 characters too many.
    if (code.size() > MaxShareCodeLength) return refused(tooLong());
    if (code.empty()) return refused("There is no code: it is empty.");
    if (code[0] != Magic) return refused("This is not a Zarvok! code.");
    // Looked for before decoding, so the refusal can name the character and its place, counted
    // from 1 within the code rather than the link.
    const std::size_t stray = code.find_first_not_of(CodeCharacters);
    if (stray != std::string_view::npos)
        return refused("This code is damaged: it has " + shown(code[stray]) + " at character " +
                       std::to_string(stray + 1) + ", which no Zarvok! code has.");
    std::vector<std::uint8_t> bytes;
    // The length test must come first: substr throws when it starts past the end, and code[1] and
    // code[2] are read below. The last test keeps payloadSize from wrapping below zero.
    if (code.size() < ShareHeaderLength ||
        !decodeBase64(code.substr(ShareHeaderLength), Base64Style::UrlUnpadded, bytes) ||
        bytes.size() < ShareCheckBytes)
        return refused("This code is cut short or damaged.");
    const std::size_t payloadSize = bytes.size() - ShareCheckBytes;
    std::uint32_t written = 0;
    for (std::size_t i = payloadSize; i < bytes.size(); ++i) written = written << 8 | bytes[i];
    // Compared before the header is interpreted, so a mistyped letter or version is reported as
    // damage and not as another kind or a newer format.
    if (written != checkOf(code[1], code[2], bytes.data(), payloadSize))
        return refused("This code is damaged or cut short: its check does not match.");
    ShareCodeReading reading = readHeader(code[1], code[2], kind, newestVersion);
    if (reading.content) {
        // Cuts the check off, leaving the payload alone to be moved out.
        bytes.resize(payloadSize);
        reading.content->payload = std::move(bytes);
    }
    return reading;
}

} // namespace zarvok
