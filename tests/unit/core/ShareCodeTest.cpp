// The frame of every share code: base64 in both styles, the packed bits, the check, and the
// refusals of text that is not a whole code of this program's kind and format.
#include "core/files/ShareCode.h"
#include "core/files/Base64.h"
#include "core/files/ShareBits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarvok {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The view carries its length, and a char such as \xfb becomes the byte 0xfb whether or not char
// is signed.
Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

TEST(Base64, BothStylesWriteTheKnownTextsAndReadThemBack) {
    // The last case makes the two styles differ: the bits of fb ff fall into groups 62, 63 and 60,
    // which are "+/8" in one alphabet and "-_8" in the other. The cases of one, two and three
    // bytes cover each amount of padding.
    const struct {
        std::string_view plain, padded, url;
    } cases[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"\xfb\xff", "+/8=", "-_8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.padded);
        EXPECT_EQ(encodeBase64(bytesOf(c.plain), Base64Style::Padded), c.padded);
        EXPECT_EQ(encodeBase64(bytesOf(c.plain), Base64Style::UrlUnpadded), c.url);
        Bytes read;
        EXPECT_TRUE(decodeBase64(c.padded, Base64Style::Padded, read));
        EXPECT_EQ(read, bytesOf(c.plain));
        // The same buffer is decoded into twice, so decoding must replace what it holds; if it
        // appended, "f" would come back as "ff".
        EXPECT_TRUE(decodeBase64(c.url, Base64Style::UrlUnpadded, read));
        EXPECT_EQ(read, bytesOf(c.plain));
    }
}

TEST(Base64, UrlStyleTakesOnlyTheTextItWrites) {
    Bytes read;
    // A lone last character, spare bits that are not zero, the other style's characters, padding.
    for (std::string_view text : {"Zm9vY", "Zh", "Zm9", "+/8", "Zg=="}) {
        SCOPED_TRACE(text);
        // "Zh" would decode to the same byte as "Zg" if the spare bits were ignored. Refusing it
        // leaves one text for each run of bytes.
        EXPECT_FALSE(decodeBase64(text, Base64Style::UrlUnpadded, read));
    }
    EXPECT_TRUE(decodeBase64("Zm8", Base64Style::UrlUnpadded, read));
}

TEST(ShareBits, FieldsAndNumbersReadBackAsWritten) {
    const std::uint32_t numbers[] = {0, 1, 15, 16, 100, 255, 65535, 0x7fffffff, 0xffffffff};
    ShareBitWriter out;
    // The three bits in front push the numbers off the byte boundaries, so they are tested across
    // bytes.
    out.write(5, 3);
    for (std::uint32_t n : numbers) out.writeNumber(n);
    out.write(1, 1);
    ShareBitReader in(out.bytes());
    // The bits carry no field widths, so the reads must repeat the order and the widths of the
    // writes.
    EXPECT_EQ(in.read(3), 5u);
    for (std::uint32_t n : numbers) EXPECT_EQ(in.readNumber(), n);
    EXPECT_EQ(in.read(1), 1u);
    EXPECT_TRUE(in.endsCleanly());
    EXPECT_FALSE(in.failed());
}

TEST(ShareBits, ReadingPastTheEndOrAnEndlessNumberFails) {
    const Bytes ones(5, 0xff); // groups that always say another follows
    ShareBitReader endless(ones);
    // The value is of no interest: failure is not thrown but kept in the reader, to be asked for
    // afterwards.
    endless.readNumber();
    EXPECT_TRUE(endless.failed());
    // In binary this is a one followed by seven zeros. After one bit is read the rest counts as
    // filling, a clean end, but asking for eight bits more is one too many.
    const Bytes one{0x80};
    ShareBitReader shortOne(one);
    EXPECT_EQ(shortOne.read(1), 1u);
    EXPECT_TRUE(shortOne.endsCleanly());
    shortOne.read(8);
    EXPECT_TRUE(shortOne.failed());
    EXPECT_FALSE(shortOne.endsCleanly());
    // Bits left that are not zero are not a clean end.
    const Bytes oneAndMore{0x81};
    ShareBitReader leftover(oneAndMore);
    leftover.read(1);
    EXPECT_FALSE(leftover.endsCleanly());
}

TEST(ShareCode, Crc32IsTheStandardOne) {
    const Bytes check = bytesOf("123456789");
    // This is the well-known check value of CRC-32 for these nine digits; a different polynomial,
    // start value or bit order would not give it.
    EXPECT_EQ(crc32(check.data(), check.size()), 0xCBF43926u);
}

TEST(ShareCode, PayloadsOfEverySizeRoundTripInUrlSafeCharacters) {
    // The sizes run through each remainder by three, and so through each way a base64 text can
    // end, starting with an empty payload.
    for (std::size_t size = 0; size < 40; ++size) {
        Bytes payload(size);
        // The cast keeps the low eight bits: the last byte of size 39 is 38 * 37 + 39 = 1445,
        // stored as 165.
        for (std::size_t i = 0; i < size; ++i) payload[i] = std::uint8_t(i * 37 + size);
        const std::string code = writeShareCode({ShareKind::Levels, 1, payload});
        SCOPED_TRACE(code);
        EXPECT_TRUE(code.starts_with("ZL1"));
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789-_.~"),
                  std::string::npos);
        const ShareCodeReading reading = readShareCode(code, ShareKind::Levels, 1);
        // This must be an ASSERT, because the lines below read through the content, which is empty
        // after a refusal.
        ASSERT_TRUE(reading.content) << reading.refusal;
        EXPECT_EQ(reading.content->payload, payload);
        EXPECT_EQ(reading.content->version, 1);
    }
}

TEST(ShareCode, LinksAndPastedTextGiveTheirCode) {
    const std::string code = writeShareCode({ShareKind::Levels, 1, bytesOf("levels")});
    // The kind picks the name in front of the code, "level" or "run"; the reader looks for that
    // name among the other parts of a link.
    EXPECT_EQ(shareLink("https://example.org/zarvok/", ShareKind::Levels, code),
              "https://example.org/zarvok/#level=" + code);
    EXPECT_EQ(shareLink("https://example.org/", ShareKind::Run, code),
              "https://example.org/#run=" + code);
    for (const std::string& text :
         {code, "  " + code + "\r\n", "https://example.org/zarvok/#level=" + code,
          "https://example.org/#size=2&level=" + code + "&x=1", "#level=" + code}) {
        SCOPED_TRACE(text);
        const ShareCodeReading reading = readShareCode(text, ShareKind::Levels, 1);
        ASSERT_TRUE(reading.content) << reading.refusal;
        EXPECT_EQ(reading.content->payload, bytesOf("levels"));
    }
}

TEST(ShareCode, TextThatIsNoWholeCodeIsRefusedInWords) {
    const std::string code = writeShareCode({ShareKind::Levels, 1, bytesOf("levels")});
    std::string changedCheck = code;
    // Ten bytes, six of payload and four of check, leave four spare bits in the last character. A
    // and Q both have zeros there, so the text still decodes and only the check can refuse it.
    changedCheck.back() = changedCheck.back() == 'A' ? 'Q' : 'A';
    // Positions are counted from 1, so a bad character at index 5 is reported as character 6. The
    // codes of format 0 and 2 and of the other kind have a right check, so each is refused for its
    // format or kind and not as damaged.
    const struct {
        std::string text;
        std::string refusal;
    } cases[] = {
        {"", "There is no code: it is empty."},
        {" \n", "There is no code: it is empty."},
        {"hello", "This is not a Zarvok! code."},
        {"https://example.org/#other=" + code,
         "This link holds no Zarvok! code: it has no #level= part."},
        {std::string(MaxShareCodeLength + 1, 'Z'),
         "This code is too long: a Zarvok! code has at most 8000 characters."},
        {std::string(MaxShareLinkLength + 1, ' '),
         "This code is too long: a Zarvok! code has at most 8000 characters."},
        {code.substr(0, 5) + "+" + code.substr(6),
         "This code is damaged: it has '+' at character 6, which no Zarvok! code has."},
        {code.substr(0, 5) + "\xc3\xa9", "This code is damaged: it has a character that is not a "
                                         "plain letter at character 6, which no Zarvok! code has."},
        {"ZL", "This code is cut short or damaged."},
        {"ZL1AAA", "This code is cut short or damaged."},
        {changedCheck, "This code is damaged or cut short: its check does not match."},
        {writeShareCode({ShareKind::Levels, 2, bytesOf("levels")}),
         "This code was made by a newer version of Zarvok! (format 2); this one reads up to "
         "format 1."},
        {writeShareCode({ShareKind::Run, 1, bytesOf("run")}),
         "This is a challenge code, not a level code."},
        {writeShareCode({ShareKind::Levels, 0, bytesOf("levels")}),
         "This code is damaged: its format is not one Zarvok! writes."},
    };
    for (const auto& c : cases) {
        // Two of the texts are longer than the longest code or link allowed, so only their
        // beginning goes into the trace.
        SCOPED_TRACE(c.text.substr(0, 60));
        const ShareCodeReading reading = readShareCode(c.text, ShareKind::Levels, 1);
        EXPECT_FALSE(reading.content);
        EXPECT_EQ(reading.refusal, c.refusal);
    }
}

TEST(ShareCode, AnUnknownKindIsTakenForANewerVersion) {
    // A kind whose letter this version does not know, with its check right.
    std::string code = writeShareCode({ShareKind::Levels, 1, bytesOf("x")});
    // The check covers the kind's letter and the format digit as well as the payload, but not the
    // leading Z.
    Bytes checked{'Q', '1', 'x'};
    const std::uint32_t check = crc32(checked.data(), checked.size());
    Bytes body{'x'};
    // The four bytes of the check follow the payload, highest byte first.
    for (int shift : {24, 16, 8, 0}) body.push_back(std::uint8_t(check >> shift));
    code = "ZQ1" + encodeBase64(body, Base64Style::UrlUnpadded);
    EXPECT_EQ(readShareCode(code, ShareKind::Levels, 1).refusal,
              "This is a kind of Zarvok! code that this version does not know; it may come "
              "from a newer version.");
}

TEST(ShareCode, EveryChangedCharacterAndEveryTruncationIsRefused) {
    // The dot and the tilde are not base64 characters, but they are tried too, as links leave them
    // unescaped.
    constexpr std::string_view Alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~";
    const std::string code = writeShareCode({ShareKind::Levels, 1, bytesOf("twelve bytes")});
    for (std::size_t at = 0; at < code.size(); ++at)
        for (char c : Alphabet) {
            if (c == code[at]) continue;
            std::string changed = code;
            changed[at] = c;
            const ShareCodeReading reading = readShareCode(changed, ShareKind::Levels, 1);
            // The check alone would not be enough: the sixteen bytes of payload and check leave
            // four spare bits in the last character, and a change there alters no byte. The
            // decoder has to refuse it.
            EXPECT_FALSE(reading.content) << changed;
            EXPECT_FALSE(reading.refusal.empty());
        }
    // The lengths start at 0 and stop one short of the whole code, which would be accepted.
    for (std::size_t length = 0; length < code.size(); ++length)
        EXPECT_FALSE(readShareCode(code.substr(0, length), ShareKind::Levels, 1).content) << length;
}

} // namespace
} // namespace zarvok
