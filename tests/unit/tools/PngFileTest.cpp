// Checks the PNG files the generators write: every chunk's CRC, the header, a zlib stream that
// inflates to exactly the filtered rows, and the pixels: a picture comes back as it went in, and
// the desktop icons hold the pixels they were first drawn with.
#include "tools/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

using zarvok::tools::Bytes;
using zarvok::tools::RgbaImage;

const std::filesystem::path IconThemeDir{ZARVOK_ICON_THEME_DIR_PATH};

std::uint32_t be32(const Bytes& b, std::size_t at) {
    if (at + 4 > b.size()) throw std::runtime_error("PNG file too short");
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
           std::uint32_t(b[at + 2]) << 8 | std::uint32_t(b[at + 3]);
}

// The pixels of an 8-bit RGBA PNG file, read by hand; the test fails at the first fault.
RgbaImage decodePng(const Bytes& png) {
    constexpr std::array<std::uint8_t, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    RgbaImage image;
    if (png.size() < Signature.size() ||
        !std::equal(Signature.begin(), Signature.end(), png.begin())) {
        ADD_FAILURE() << "no PNG signature";
        return image;
    }
    Bytes idat;
    std::vector<std::string> types;
    for (std::size_t at = Signature.size(); at < png.size();) {
        const std::uint32_t length = be32(png, at);
        const std::size_t crcAt = at + 8 + length;
        const std::uint32_t crc = be32(png, crcAt);
        EXPECT_EQ(crc, crc32(0, png.data() + at + 4, length + 4)) << "chunk " << types.size();
        const auto data = png.begin() + static_cast<std::ptrdiff_t>(at + 8);
        types.emplace_back(png.begin() + static_cast<std::ptrdiff_t>(at + 4), data);
        if (types.back() == "IHDR") {
            const Bytes header(data, data + length);
            image.width = int(be32(header, 0));
            image.height = int(be32(header, 4));
            // 8 bits per channel, RGBA, deflate, adaptive filtering, not interlaced.
            EXPECT_EQ(Bytes(header.begin() + 8, header.end()), (Bytes{8, 6, 0, 0, 0}));
        }
        if (types.back() == "IDAT") idat.insert(idat.end(), data, data + length);
        at = crcAt + 4;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

    const std::size_t rowBytes = std::size_t(image.width) * 4;
    Bytes rows((rowBytes + 1) * std::size_t(image.height));
    uLongf inflated = uLongf(rows.size());
    // uncompress also checks the stream's header and Adler-32; a stream longer than the rows
    // fails with Z_BUF_ERROR.
    EXPECT_EQ(uncompress(rows.data(), &inflated, idat.data(), uLong(idat.size())), Z_OK);
    EXPECT_EQ(inflated, rows.size());
    for (std::size_t row = 0; row < std::size_t(image.height); ++row) {
        const auto start = rows.begin() + static_cast<std::ptrdiff_t>(row * (rowBytes + 1));
        EXPECT_EQ(*start, 0) << "row " << row << " is filtered";
        image.rgba.insert(image.rgba.end(), start + 1,
                          start + 1 + static_cast<std::ptrdiff_t>(rowBytes));
    }
    return image;
}

TEST(PngFileTest, APictureComesBackAsItWentIn) {
    // Runs of one colour, as the icons have, and noise that deflate cannot shrink.
    RgbaImage picture{37, 23, {}};
    std::uint32_t noise = 12345;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width * 4; ++x) {
            noise = noise * 1103515245u + 12345u;
            picture.rgba.push_back(y < 10 ? std::uint8_t(x % 4 == 3 ? 255 : 40)
                                          : std::uint8_t(noise >> 24));
        }
    }
    const RgbaImage decoded = decodePng(zarvok::tools::encodePngRgba(picture));
    EXPECT_EQ(decoded.width, picture.width);
    EXPECT_EQ(decoded.height, picture.height);
    EXPECT_EQ(decoded.rgba, picture.rgba);
}

// The CRC-32 of each desktop icon's pixels (RGBA, rows top to bottom) as first drawn: a change
// of the PNG writer keeps them, a change of the drawing updates them.
struct IconPixels {
    int size;
    std::uint32_t crc;
};
constexpr std::array IconPixelChecksums = {
    IconPixels{16, 0x57841441},  IconPixels{24, 0xABF6A603}, IconPixels{32, 0x3D39BE15},
    IconPixels{48, 0xBD51A0FE},  IconPixels{64, 0x7FF91AB5}, IconPixels{128, 0x7C21300E},
    IconPixels{256, 0x93B0A5CC},
};

TEST(PngFileTest, DesktopIconsHoldTheirDrawnPixels) {
    for (const IconPixels& icon : IconPixelChecksums) {
        const std::string name = std::to_string(icon.size) + "x" + std::to_string(icon.size);
        SCOPED_TRACE(name);
        std::ifstream file(IconThemeDir / name / "apps" / "zarvok.png", std::ios::binary);
        ASSERT_TRUE(file) << "no " << name << " icon";
        const Bytes png{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const RgbaImage decoded = decodePng(png);
        EXPECT_EQ(decoded.width, icon.size);
        EXPECT_EQ(decoded.height, icon.size);
        EXPECT_EQ(crc32(0, decoded.rgba.data(), uInt(decoded.rgba.size())), icon.crc);
    }
}

} // namespace
