/*
 * Loads a bitmap file into a Picture of 32-bit pixels. The file is read once as bytes so that its
 * headers can be checked, then opened a second time by path through LoadImage, and GetDIBits
 * converts the result. A failure at any of these steps goes to raisePictureError with the path and
 * a reason.
 */
#include "backends/win32/GdiPictures.h"

#include "backends/common/BitmapFile.h"
#include "backends/win32/WinApi.h"
#include "core/files/FileError.h"
#include "core/files/FilePath.h"

namespace zarvok {

namespace {

// The bitmap's pixels as 0x00RRGGBB, whatever its depth in the file.
Picture readPixels(HBITMAP bitmap, const std::string& path) {
    BITMAP shape{};
    if (GetObjectW(bitmap, sizeof shape, &shape) == 0 || shape.bmWidth <= 0 ||
        shape.bmHeight <= 0) {
        raisePictureError(path, "it has no pixels");
    }
    Picture picture;
    picture.width = shape.bmWidth;
    picture.height = shape.bmHeight;
    picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
    // GetDIBits converts to the format described here: at 32 bits a row needs no padding, so width
    // * height elements hold it exactly.
    BITMAPINFO info = topDownBitmapInfo(picture.width, picture.height);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, UINT(picture.height), picture.pixels.data(),
                               &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != picture.height) raisePictureError(path, "its pixels cannot be read");
    // The top byte is no colour and may hold anything, such as a file's alpha.
    for (std::uint32_t& pixel : picture.pixels) pixel &= 0x00FFFFFFu;
    return picture;
}

} // namespace

Picture GdiPictureLoader::load(const std::string& path) {
    int error = 0;
    const std::vector<std::uint8_t> bytes = readWholeFile(path, error);
    if (error != 0) raisePictureError(path, ioErrorMessage(error));
    // LoadImage trusts the headers: a damaged file is turned away before it gets there.
    const std::string fault = bitmapFileFault(bytes);
    if (!fault.empty()) raisePictureError(path, fault);
    HANDLE loaded = LoadImageW(nullptr, widen(path).c_str(), IMAGE_BITMAP, 0, 0,
                               LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!loaded) raisePictureError(path, "it is not a bitmap Windows can read");
    HBITMAP bitmap = static_cast<HBITMAP>(loaded);
    // The bitmap is owned here and readPixels may throw, so both ways out delete it.
    try {
        Picture picture = readPixels(bitmap, path);
        DeleteObject(bitmap);
        return picture;
    } catch (...) {
        DeleteObject(bitmap);
        throw;
    }
}

} // namespace zarvok
