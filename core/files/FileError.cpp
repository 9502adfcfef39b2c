/*
 * Puts system error codes into words and raises them as the exceptions the loop shows. readFailure
 * finds the reason by trying the file, and lookedForLine adds where a relative name leads.
 */
#include "core/files/FileError.h"

#include "core/files/FilePath.h"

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
    // Cleared so that an older error isn't reported; EIO serves when the failure sets no code.
    errno = 0;
    std::FILE* file = openForReading(path);
    if (!file) return ioErrorMessage(errno != 0 ? errno : EIO);
    errno = 0;
    // Some systems open a folder without complaint and fail only at the first read. An empty file
    // sets no error here and so counts as readable.
    std::fgetc(file);
    const bool unreadable = std::ferror(file) != 0;
    // Kept before fclose, which may change errno.
    const int readError = errno != 0 ? errno : EIO;
    std::fclose(file);
    return unreadable ? ioErrorMessage(readError) : std::string();
}

void raiseIoError(int errorCode, const std::string& file) {
    throw EInOutError(errorCode, ioErrorMessage(errorCode), file);
}

void raisePictureError(const std::string& path, const std::string& reason) {
    throw EFileError("Cannot load picture \"" + path + "\": " + reason, path);
}

void raiseSoundError(const std::string& path, const std::string& reason) {
    throw EFileError("Cannot open sound \"" + path + "\": " + reason, path);
}

std::string lookedForLine(const std::string& file) {
    std::filesystem::path path = pathFromUtf8(file);
    if (!path.is_absolute()) path = pathFromUtf8(utf8CurrentFolder()) / path;
    // Resolves "." and ".." in the text alone, without touching the disk.
    path = path.lexically_normal();
    return "Looked for \"" + utf8Path(path.filename()) + "\" in \"" + utf8Path(path.parent_path()) +
           "\".";
}

} // namespace zarvok
