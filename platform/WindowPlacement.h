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

} // namespace zarvok
