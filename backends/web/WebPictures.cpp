/*
 * Fetches a picture the browser has already decoded, looked up by absolute path, and repacks its
 * RGBA bytes into one integer per pixel. One byte of the file is read first, so that a missing or
 * unreadable file is reported with its file error and not as a decoding failure.
 */
#include "backends/web/WebPictures.h"

#include "backends/web/PageBridge.h"
#include "backends/web/WebFiles.h"
#include "core/files/FileError.h"

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zarvok {

namespace {

// The name the page's loader kept the decoded picture under: the absolute path.
std::string absolutePath(const std::string& path) {
    if (path.starts_with('/')) return path;
    std::string folder(PATH_MAX, '\0');
    if (!getcwd(folder.data(), folder.size())) return "/" + path;
    // getcwd ends its text with a zero inside the larger buffer; without this cut the name would
    // be appended after the padding.
    folder.resize(std::strlen(folder.c_str()));
    return (folder == "/" ? folder : folder + "/") + path;
}

} // namespace

Picture WebPictureLoader::load(const std::string& path) {
    const FileStart start = readFileStart(path, 1);
    if (!start.failure.empty()) raisePictureError(path, start.failure);
    const std::string decoded = absolutePath(path);
    Picture picture;
    if (zarvok_picture_size(decoded.c_str(), &picture.width, &picture.height) == 0)
        raisePictureError(path, "the browser cannot decode it");
    std::vector<std::uint8_t> rgba(std::size_t(picture.width) * std::size_t(picture.height) * 4);
    zarvok_copy_picture(decoded.c_str(), rgba.data());
    picture.pixels.resize(rgba.size() / 4);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // Alpha is dropped: bytes 0x12, 0x34, 0x56, 0xFF become 0x00123456.
        picture.pixels[i] = std::uint32_t(rgba[i * 4]) << 16 | std::uint32_t(rgba[i * 4 + 1]) << 8 |
                            std::uint32_t(rgba[i * 4 + 2]);
    }
    return picture;
}

} // namespace zarvok
