#pragma once
// The Windows API as the backend uses it: Windows 10 and later, wide-character functions.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace zarvok {

// UTF-8, as the game keeps its texts and file names, in the UTF-16 of the wide functions.
std::wstring widen(std::string_view utf8);
// The UTF-16 of the wide functions as UTF-8.
std::string narrow(std::wstring_view utf16);

// A colour as GDI gives it (0x00BBGGRR) in the canvas's layout (0x00RRGGBB).
constexpr std::uint32_t fromColorRef(COLORREF colour) {
    return (std::uint32_t(GetRValue(colour)) << 16) | (std::uint32_t(GetGValue(colour)) << 8) |
           std::uint32_t(GetBValue(colour));
}

// A 32-bit top-down bitmap header for pixels in the canvas's layout (bytes B, G, R, unused).
BITMAPINFO topDownBitmapInfo(int width, int height);

} // namespace zarvok
