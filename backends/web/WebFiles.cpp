/*
 * Reads up to a given number of bytes from the start of a file and finds its whole size, reporting
 * a failed open or read as text.
 */
#include "backends/web/WebFiles.h"

#include "core/files/FileError.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace zarvok {

FileStart readFileStart(const std::string& path, std::size_t count) {
    FileStart start;
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) {
        start.failure = ioErrorMessage(errno != 0 ? errno : EIO);
        return start;
    }
    start.bytes.resize(count);
    errno = 0;
    // A short file is no failure: fread's count trims the buffer, so 10 bytes asked of a 3-byte
    // file leave 3.
    start.bytes.resize(std::fread(start.bytes.data(), 1, count, file.get()));
    if (std::ferror(file.get()) != 0) {
        start.failure = ioErrorMessage(errno != 0 ? errno : EIO);
        return start;
    }
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        start.size = size > 0 ? std::uint64_t(size) : 0;
    }
    return start;
}

} // namespace zarvok
