// The header checks that stand between the game's data files and a system decoder: a damaged
// .bmp or .wav file is named as such and never handed on.
#include "backends/common/BitmapFile.h"
#include "backends/common/WaveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zarvok::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the lowest byte first, as both file formats store their numbers: 1000 is 0x3E8, so four
// bytes become E8 03 00 00. The vector is indexed without a range check, so at + size must not
// pass its end.
void put(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

// A whole 24-bit bitmap of 3 by 2 pixels: rows of 9 bytes padded to 12.
Bytes bitmap() {
    // The file header, the info header and two padded rows make 78 bytes, with no byte to spare,
    // so losing even one cuts into the last row.
    Bytes bytes(14 + 40 + 2 * 12, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(bytes, 2, std::uint32_t(bytes.size()), 4);
    // The pixels start right after both headers, at 14 + 40 = 54.
    put(bytes, 10, 54, 4);
    put(bytes, 14, 40, 4);
    put(bytes, 18, 3, 4);
    put(bytes, 22, 2, 4);
    put(bytes, 26, 1, 2);
    put(bytes, 28, 24, 2);
    return bytes;
}

// A whole wave file: PCM, mono, 8 bits, four samples.
Bytes wave() {
    // These are the RIFF header, the format chunk's header and body, the data chunk's header and
    // the samples, 48 bytes in all. The samples at 44 to 47 are not written again and keep 0x80,
    // the middle level of unsigned 8-bit sound.
    Bytes bytes(12 + 8 + 16 + 8 + 4, 0x80);
    const std::string tags[] = {"RIFF", "WAVE", "fmt ", "data"};
    const std::size_t places[] = {0, 8, 12, 36};
    for (int i = 0; i < 4; ++i)
        std::copy(tags[i].begin(), tags[i].end(), bytes.begin() + places[i]);
    // The RIFF size leaves out the tag and the size field themselves: 48 - 8 = 40.
    put(bytes, 4, std::uint32_t(bytes.size() - 8), 4);
    put(bytes, 16, 16, 4);
    put(bytes, 20, 1, 2);
    put(bytes, 22, 1, 2);
    put(bytes, 24, 8000, 4);
    // Bytes a second: 8000 frames of one channel with one byte each.
    put(bytes, 28, 8000, 4);
    put(bytes, 32, 1, 2);
    put(bytes, 34, 8, 2);
    put(bytes, 40, 4, 4);
    return bytes;
}

// One way to spoil a whole file and the exact fault text expected for it. The function changes the
// bytes in place and may also change their number.
struct DamageCase {
    std::string what;
    std::function<void(Bytes&)> damage;
    std::string fault; // empty: the file is still whole
};

TEST(MediaFileChecks, BitmapHeadersAgainstTheFile) {
    // Each case spoils one thing in the 78-byte file. A pixel offset of 1000 lies past the end, so
    // it counts as truncated. A height of 2^30 would need 12 * 2^30 bytes, more than 32 bits can
    // count, and must be refused for its size. A height of -2 is valid and means the rows are
    // stored from the top down.
    const DamageCase cases[] = {
        {"whole", [](Bytes&) {}, ""},
        {"last pixel row cut", [](Bytes& b) { b.resize(b.size() - 12); }, "the file is truncated"},
        {"one byte short", [](Bytes& b) { b.pop_back(); }, "the file is truncated"},
        {"info header cut", [](Bytes& b) { b.resize(30); }, "the file is truncated"},
        {"not BM", [](Bytes& b) { b[0] = 'X'; }, "it is not a bitmap file"},
        {"pixels beyond the end", [](Bytes& b) { put(b, 10, 1000, 4); }, "the file is truncated"},
        {"zero width", [](Bytes& b) { put(b, 18, 0, 4); }, "its size or colour depth is invalid"},
        {"huge height", [](Bytes& b) { put(b, 22, 1u << 30, 4); },
         "its size or colour depth is invalid"},
        {"depth 7", [](Bytes& b) { put(b, 28, 7, 2); }, "its size or colour depth is invalid"},
        {"top-down rows", [](Bytes& b) { put(b, 22, std::uint32_t(-2), 4); }, ""},
    };
    for (const DamageCase& c : cases) {
        // A fresh file for each case keeps one case's damage out of the next.
        Bytes bytes = bitmap();
        c.damage(bytes);
        EXPECT_EQ(bitmapFileFault(bytes), c.fault) << c.what;
    }
}

// Every backend's one check of a wave file before its own decoder or player gets it.
TEST(MediaFileChecks, WaveChunksAgainstTheFile) {
    // The format body runs from 20 to 36, where the data chunk starts. A format size of 0xFFFFFFF0
    // added to 20 wraps to 4 in 32 bits, so a check that summed that way would miss it. A size of
    // 14 stays within the file but is less than the 16 bytes PCM needs, which is a different
    // fault.
    const DamageCase cases[] = {
        {"whole", [](Bytes&) {}, ""},
        {"an odd chunk before the data, padded",
         [](Bytes& b) {
             // The chunk states 3 bytes but takes 4 with its padding, so the data chunk moves from
             // 36 to 48. The RIFF size still says 40 although the file now has 60 bytes, and the
             // file must pass all the same.
             const Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
             b.insert(b.begin() + 36, list.begin(), list.end());
         },
         ""},
        {"nothing", [](Bytes& b) { b.clear(); }, "it is not a wave file"},
        {"shorter than its RIFF header", [](Bytes& b) { b.resize(10); }, "it is not a wave file"},
        {"not RIFF", [](Bytes& b) { b[0] = 'X'; }, "it is not a wave file"},
        {"not WAVE", [](Bytes& b) { b[8] = 'X'; }, "it is not a wave file"},
        {"samples cut", [](Bytes& b) { b.pop_back(); }, "the file is truncated"},
        {"data chunk gone", [](Bytes& b) { b.resize(36); }, "the file is truncated"},
        {"format chunk cut", [](Bytes& b) { b.resize(20); }, "the file is truncated"},
        {"data size beyond the end", [](Bytes& b) { put(b, 40, 1000, 4); },
         "the file is truncated"},
        {"format size beyond the end", [](Bytes& b) { put(b, 16, 0xFFFFFFF0u, 4); },
         "the file is truncated"},
        {"format chunk too short", [](Bytes& b) { put(b, 16, 14, 4); },
         "its format chunk is too short"},
        {"no format chunk",
         [](Bytes& b) {
             // Only the tags change and the sizes stay right, so both chunks can still be stepped
             // over up to the end of the file without meeting a format.
             std::copy_n("LIST", 4, b.begin() + 12);
             std::copy_n("junk", 4, b.begin() + 36);
         },
         "it has no format chunk"},
        {"compressed", [](Bytes& b) { put(b, 20, 2, 2); }, "it is not uncompressed PCM"},
        {"no channels", [](Bytes& b) { put(b, 22, 0, 2); }, "its format is invalid"},
        {"no frames a second", [](Bytes& b) { put(b, 24, 0, 4); }, "its format is invalid"},
        {"12-bit samples", [](Bytes& b) { put(b, 34, 12, 2); }, "its format is invalid"},
        {"data before format", [](Bytes& b) { std::copy_n("data", 4, b.begin() + 12); },
         "its data comes before its format"},
    };
    for (const DamageCase& c : cases) {
        Bytes bytes = wave();
        c.damage(bytes);
        EXPECT_EQ(waveFileFault(bytes), c.fault) << c.what;
    }
}

} // namespace
} // namespace zarvok::test
