#pragma once
#include "tools/ByteFile.h"
#include "tools/Image.h"

#include <filesystem>

namespace zarvok::tools {

// An uncompressed 24-bit .bmp (BI_RGB, bottom-up rows padded to 4 bytes).
Bytes encodeBmp24(const Image& image);
void writeBmp24(const std::filesystem::path& path, const Image& image);

} // namespace zarvok::tools
