/*
 * Builds a complete bitmap in memory and then hands it to writeFile. The size of the pixel data is
 * computed once and given to both headers, so the sizes they state match the rows that follow.
 * Each helper only adds at the end of the buffer, which makes the order of the calls the layout of
 * the file.
 */
#include "tools/BmpFile.h"

namespace zarvok::tools {

namespace {

constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t PixelsPerMetre = 3780; // 96 dots per inch

std::uint32_t rowStride(const Image& image) {
    // Rounds up to a multiple of 4: a width of 5 needs 15 bytes, and 18 & ~3 gives 16.
    return (static_cast<std::uint32_t>(image.width()) * 3 + 3) & ~3u;
}

void appendFileHeader(Bytes& out, std::uint32_t pixelBytes) {
    const std::uint32_t pixelOffset = FileHeaderSize + InfoHeaderSize;
    appendTag(out, "BM");
    // The whole file's size: 5 by 2 pixels take 54 + 32 = 86 bytes.
    appendLe32(out, pixelOffset + pixelBytes);
    appendLe32(out, 0); // two reserved words
    appendLe32(out, pixelOffset);
}

void appendInfoHeader(Bytes& out, const Image& image, std::uint32_t pixelBytes) {
    appendLe32(out, InfoHeaderSize);
    appendLe32(out, static_cast<std::uint32_t>(image.width()));
    appendLe32(out, static_cast<std::uint32_t>(image.height())); // positive: bottom-up
    appendLe16(out, 1);                                          // planes
    appendLe16(out, 24);                                         // bits per pixel
    appendLe32(out, 0);                                          // BI_RGB
    appendLe32(out, pixelBytes);
    appendLe32(out, PixelsPerMetre);
    appendLe32(out, PixelsPerMetre);
    appendLe32(out, 0); // colours used: none, no palette
    appendLe32(out, 0); // important colours: all
}

void appendPixelRows(Bytes& out, const Image& image) {
    const std::uint32_t padding = rowStride(image) - static_cast<std::uint32_t>(image.width()) * 3;
    // The positive height in the info header promises the bottom row first, while row 0 of an
    // Image is the top.
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgb& p = image.at(x, y);
            out.insert(out.end(), {p.b, p.g, p.r});
        }
        out.insert(out.end(), padding, 0);
    }
}

} // namespace

Bytes encodeBmp24(const Image& image) {
    const std::uint32_t pixelBytes = rowStride(image) * static_cast<std::uint32_t>(image.height());
    Bytes out;
    out.reserve(FileHeaderSize + InfoHeaderSize + pixelBytes);
    appendFileHeader(out, pixelBytes);
    appendInfoHeader(out, image, pixelBytes);
    appendPixelRows(out, image);
    return out;
}

void writeBmp24(const std::filesystem::path& path, const Image& image) {
    writeFile(path, encodeBmp24(image));
}

} // namespace zarvok::tools
