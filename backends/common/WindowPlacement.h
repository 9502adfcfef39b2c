#pragma once
// Where a window goes on its display; shared by every windowed backend.

namespace zarvok {

// A rectangle in screen pixels.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// Where a window's frame goes: at the place it asks for when it lies wholly inside the usable
// area there; else moved in along each axis just far enough to fit, and centred along an axis
// where it is larger than the area. The size stays.
ScreenRect placeWindow(const ScreenRect& wanted, const ScreenRect& usable);

// A display at least this dense, in dots per inch, counts as dense: the window opens at twice
// its size there, so that the picture looks as large as on an ordinary screen and stays sharp.
inline constexpr float DenseDisplayDpi = 144.0f;
inline constexpr int DenseDisplayScale = 2;

// The factor a window whose client area is width by height opens at: DenseDisplayScale on a
// dense display whose usable area has room for the enlarged window (frame included: frameWidth
// and frameHeight), else 1. dpi 0 is unknown.
int openingScale(int width, int height, float dpi, const ScreenRect& usable, int frameWidth = 0,
                 int frameHeight = 0);

} // namespace zarvok
