/*
 * Reads a whole file from the disk, handing any error number other than zero to raiseIoError with
 * the path.
 */
#include "core/services/DiskFiles.h"

#include "core/files/FileError.h"
#include "core/files/FilePath.h"

namespace zarvok {

std::vector<std::uint8_t> DiskFiles::read(const std::string& path) {
    int error = 0;
    std::vector<std::uint8_t> bytes = readWholeFile(path, error);
    if (error != 0) raiseIoError(error, path);
    return bytes;
}

} // namespace zarvok
