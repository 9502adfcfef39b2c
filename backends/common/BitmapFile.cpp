/*
 * Checks a bitmap's headers against the number of bytes present, without decoding a pixel.
 * bitmapFileFault proves that a header lies inside the file before readShape reads its fields,
 * then works out where the pixels would end.
 */
#include "backends/common/BitmapFile.h"

#include "backends/common/LittleEndian.h"

#include <cstdlib>

namespace zarvok {

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t Uncompressed = 0;
constexpr std::uint32_t BitFields = 3;
constexpr std::int64_t LargestSide = 1 << 15;

struct BitmapShape {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = Uncompressed;
    std::uint32_t imageSize = 0;
};

BitmapShape readShape(const std::vector<std::uint8_t>& bytes, std::uint32_t headerSize) {
    const std::size_t at = FileHeaderSize;
    BitmapShape shape;
    if (headerSize == CoreHeaderSize) {
        shape.width = littleEndian(bytes, at + 4, 2);
        shape.height = littleEndian(bytes, at + 6, 2);
        shape.bits = littleEndian(bytes, at + 10, 2);
        return shape;
    }
    shape.width = std::int32_t(littleEndian(bytes, at + 4, 4));
    // A negative height marks rows stored top down, so only its size counts. Widening to 64 bits
    // first keeps the lowest 32-bit value from overflowing in abs.
    shape.height = std::abs(std::int64_t(std::int32_t(littleEndian(bytes, at + 8, 4))));
    shape.bits = littleEndian(bytes, at + 14, 2);
    shape.compression = littleEndian(bytes, at + 16, 4);
    shape.imageSize = littleEndian(bytes, at + 20, 4);
    return shape;
}

bool validDepth(std::uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

std::string bitmapFileFault(const std::vector<std::uint8_t>& bytes) {
    // This length covers the smallest header, so the header size at offset 14 can be read next.
    if (bytes.size() < FileHeaderSize + CoreHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return "it is not a bitmap file";
    const std::uint32_t headerSize = littleEndian(bytes, FileHeaderSize, 4);
    if (headerSize != CoreHeaderSize && headerSize < InfoHeaderSize)
        return "its header is of an unknown kind";
    if (FileHeaderSize + headerSize > bytes.size()) return "the file is truncated";
    const BitmapShape shape = readShape(bytes, headerSize);
    if (shape.width <= 0 || shape.height <= 0 || shape.width > LargestSide ||
        shape.height > LargestSide || !validDepth(shape.bits)) {
        return "its size or colour depth is invalid";
    }
    const std::uint64_t pixelsAt = littleEndian(bytes, 10, 4);
    const bool packed = shape.compression == Uncompressed || shape.compression == BitFields;
    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, which round up to
    // 96, or 12 bytes.
    const std::uint64_t rowBytes = (std::uint64_t(shape.width) * shape.bits + 31) / 32 * 4;
    // The length of compressed pixels does not follow from the shape, so the header's own figure
    // is taken.
    const std::uint64_t pixelBytes =
        packed ? rowBytes * std::uint64_t(shape.height) : shape.imageSize;
    // The offset is tested first, so the unsigned subtraction cannot wrap.
    if (pixelsAt > bytes.size() || pixelBytes > bytes.size() - pixelsAt)
        return "the file is truncated";
    return {};
}

} // namespace zarvok
