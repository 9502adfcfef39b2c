/*
 * Adds integers and tags to the end of a byte buffer and writes a finished buffer to disk.
 */
#include "tools/ByteFile.h"

#include <fstream>
#include <stdexcept>

namespace zarvok::tools {

void appendLe16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFFu));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void appendLe32(Bytes& out, std::uint32_t value) {
    // Low half first, so 0x12345678 becomes 78 56 34 12.
    appendLe16(out, static_cast<std::uint16_t>(value & 0xFFFFu));
    appendLe16(out, static_cast<std::uint16_t>(value >> 16));
}

void appendTag(Bytes& out, std::string_view fourCharacters) {
    for (char c : fourCharacters) out.push_back(static_cast<std::uint8_t>(c));
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check below also sees errors that appear only
    // then.
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

} // namespace zarvok::tools
