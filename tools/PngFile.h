#pragma once
#include "tools/ByteFile.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zarvok::tools {

// A picture with transparency: four bytes a pixel (red, green, blue, alpha), row-major, row 0 at
// the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A PNG file of 8-bit RGBA pixels, its image data deflated by zlib.
Bytes encodePngRgba(const RgbaImage& image);
void writePngRgba(const std::filesystem::path& path, const RgbaImage& image);

} // namespace zarvok::tools
