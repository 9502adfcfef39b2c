#include "platform/FileError.h"

#include <cerrno>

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

void raiseIoError(int errorCode) {
    throw EInOutError(errorCode, ioErrorMessage(errorCode));
}

} // namespace zarvok
