#pragma once
// A rectangle of pixels, used for the parts of a picture that changed and where they show.

namespace zarvok {

// Pixels left..right-1 across and top..bottom-1 down; empty when either span is.
struct PixelArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const PixelArea&) const = default;
};

} // namespace zarvok
