/*
 * Converts names between UTF-8 and the system's paths, and opens and reads files through them. The
 * files' names stay UTF-8 strings in the program, and only the opening differs by platform.
 */
#include "core/files/FilePath.h"

#include <cerrno>
#include <system_error>

namespace zarvok {

std::filesystem::path pathFromUtf8(const std::string& utf8) {
    try {
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    } catch (const std::system_error&) {
        return std::filesystem::path(utf8); // not UTF-8 (only Windows converts, and checks)
    }
}

std::string utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string utf8CurrentFolder() {
    return utf8Path(std::filesystem::current_path());
}

std::FILE* openForReading(const std::string& name) {
    const std::filesystem::path path = pathFromUtf8(name);
#ifdef _WIN32
    // Paths are wide strings on Windows, so the wide call takes names that the narrow one could
    // not express.
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

// An existing file is emptied as it opens. The caller closes the file, and null means failure.
std::FILE* openForWriting(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

// An empty result with error 0 is an empty file; after a failure error is not 0 and the bytes read
// so far are dropped.
std::vector<std::uint8_t> readWholeFile(const std::string& name, int& error) {
    errno = 0;
    std::FILE* file = openForReading(name);
    if (!file) {
        error = errno != 0 ? errno : EIO;
        return {};
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[4096];
    errno = 0;
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
        bytes.insert(bytes.end(), block, block + got);
    // fread gives 0 both at the end and on failure, and ferror tells them apart.
    error = std::ferror(file) != 0 ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    if (error != 0) bytes.clear();
    return bytes;
}

} // namespace zarvok
