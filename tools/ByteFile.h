#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace zarvok::tools {

using Bytes = std::vector<std::uint8_t>;

// Little-endian writers: the byte order of both .bmp and .wav headers.
void appendLe16(Bytes& out, std::uint16_t value);
void appendLe32(Bytes& out, std::uint32_t value);
void appendTag(Bytes& out, std::string_view fourCharacters);

// Writes the bytes to the file, replacing it; throws std::runtime_error when that fails.
void writeFile(const std::filesystem::path& path, const Bytes& bytes);

} // namespace zarvok::tools
