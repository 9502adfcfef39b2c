#include "tools/PngFile.h"

#include "tools/Deflate.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zarvok::tools {

namespace {

constexpr std::array<std::uint8_t, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t BitDepth = 8;
constexpr std::uint8_t ColourTypeRgba = 6;
constexpr std::uint8_t FilterNone = 0;

void appendBe32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFFu));
    }
}

std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// The CRC-32 of ISO 3309 over a range of bytes, as PNG chunks carry it.
std::uint32_t crc32(Bytes::const_iterator begin, Bytes::const_iterator end) {
    static const std::array<std::uint32_t, 256> table = crcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (auto it = begin; it != end; ++it) c = table[(c ^ *it) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The Adler-32 checksum that closes a zlib stream.
std::uint32_t adler32(const Bytes& data) {
    constexpr std::uint32_t Modulus = 65521;
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % Modulus;
        b = (b + a) % Modulus;
    }
    return (b << 16) | a;
}

// A chunk: length, type, data, and the CRC over type and data.
void appendChunk(Bytes& out, std::string_view type, const Bytes& data) {
    appendBe32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    appendTag(out, type);
    out.insert(out.end(), data.begin(), data.end());
    appendBe32(out, crc32(out.begin() + static_cast<std::ptrdiff_t>(typeStart), out.end()));
}

Bytes headerData(const RgbaImage& image) {
    Bytes data;
    appendBe32(data, static_cast<std::uint32_t>(image.width));
    appendBe32(data, static_cast<std::uint32_t>(image.height));
    // Bit depth, colour type, deflate, adaptive filtering, no interlace.
    data.insert(data.end(), {BitDepth, ColourTypeRgba, 0, 0, 0});
    return data;
}

// The rows as PNG filters them: each behind a filter-type byte, here always "none".
Bytes filteredRows(const RgbaImage& image) {
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    Bytes rows;
    rows.reserve((rowBytes + 1) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const auto row = image.rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * y);
        rows.push_back(FilterNone);
        rows.insert(rows.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    return rows;
}

// A zlib stream: its header, the deflated data and the data's Adler-32.
Bytes zlibStream(const Bytes& data) {
    Bytes out{0x78, 0x01}; // deflate with a 32 KiB window, no dictionary, fastest level
    const Bytes deflated = deflateFixed(data);
    out.insert(out.end(), deflated.begin(), deflated.end());
    appendBe32(out, adler32(data));
    return out;
}

} // namespace

Bytes encodePngRgba(const RgbaImage& image) {
    Bytes out(Signature.begin(), Signature.end());
    appendChunk(out, "IHDR", headerData(image));
    appendChunk(out, "IDAT", zlibStream(filteredRows(image)));
    appendChunk(out, "IEND", {});
    return out;
}

void writePngRgba(const std::filesystem::path& path, const RgbaImage& image) {
    writeFile(path, encodePngRgba(image));
}

} // namespace zarvok::tools
