#include "platform/FileError.h"

#include "platform/FilePath.h"

#include <cerrno>
#include <cstdio>

namespace zarvok {

std::string ioErrorMessage(int errorCode) {
    switch (errorCode) {
    case ENOENT: return "File not found";
    case EACCES:
    case EPERM:
    case EISDIR: return "File access denied";
    case EMFILE:
    case ENFILE: return "Too many open files";
    case ENAMETOOLONG:
    case EINVAL:
    case ENOTDIR: return "Invalid filename";
    default: return "I/O error " + std::to_string(errorCode);
    }
}

std::string readFailure(const std::string& path) {
    errno = 0;
    std::FILE* file = openForReading(path);
    if (!file) return ioErrorMessage(errno != 0 ? errno : EIO);
    errno = 0;
    std::fgetc(file);
    const bool unreadable = std::ferror(file) != 0;
    const int readError = errno != 0 ? errno : EIO;
    std::fclose(file);
    return unreadable ? ioErrorMessage(readError) : std::string();
}

void raiseIoError(int errorCode) {
    throw EInOutError(errorCode, ioErrorMessage(errorCode));
}

} // namespace zarvok
