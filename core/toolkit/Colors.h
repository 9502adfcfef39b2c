#pragma once
#include <cstdint>

namespace zarvok {

// A colour as 0x00RRGGBB, the layout of the canvas's pixel buffer.
using TColor = std::uint32_t;

constexpr TColor rgb(int r, int g, int b) {
    return (TColor(r & 0xFF) << 16) | (TColor(g & 0xFF) << 8) | TColor(b & 0xFF);
}

inline constexpr TColor clBlack = rgb(0, 0, 0);
inline constexpr TColor clMaroon = rgb(128, 0, 0);
inline constexpr TColor clOlive = rgb(128, 128, 0);
inline constexpr TColor clGray = rgb(128, 128, 128);
inline constexpr TColor clRed = rgb(255, 0, 0);
inline constexpr TColor clLime = rgb(0, 255, 0);
inline constexpr TColor clAqua = rgb(0, 255, 255);
inline constexpr TColor clFuchsia = rgb(255, 0, 255);
inline constexpr TColor clWhite = rgb(255, 255, 255);

// What Pixels() answers outside the picture: the alpha byte makes it unequal to every colour.
inline constexpr TColor clOutside = 0xFF000000u;

} // namespace zarvok
