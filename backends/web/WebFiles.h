#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zarvok {

// The first bytes of a file of the page's file system, or why it cannot be read in the words the
// game uses for files ("File not found", ...).
struct FileStart {
    std::vector<std::uint8_t> bytes; // up to the count asked for
    std::uint64_t size = 0;          // the whole file's size
    std::string failure;             // empty when the file could be read
};

FileStart readFileStart(const std::string& path, std::size_t count);

} // namespace zarvok
