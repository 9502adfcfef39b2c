#include "tools/PngFile.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include <zlib.h>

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

// A chunk: length, type, data, and the CRC over type and data.
void appendChunk(Bytes& out, std::string_view type, const Bytes& data) {
    appendBe32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    appendTag(out, type);
    out.insert(out.end(), data.begin(), data.end());
    const std::uint8_t* covered = out.data() + typeStart;
    appendBe32(out, static_cast<std::uint32_t>(
                        crc32(0, covered, static_cast<uInt>(out.size() - typeStart))));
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

// The image data as PNG keeps it: a zlib stream (header, deflated data, Adler-32), deflated
// at zlib's best level.
Bytes zlibStream(const Bytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("zlib could not deflate the image data");
    }
    out.resize(size);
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
