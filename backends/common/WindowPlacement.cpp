/*
 * Fits a window's rectangle into the usable part of a display, one axis at a time, and decides
 * whether it opens enlarged.
 */
#include "backends/common/WindowPlacement.h"

#include <algorithm>

namespace zarvok {

namespace {

// The start of a span of this length along one axis of the usable area.
int placeAlong(int wanted, int length, int areaStart, int areaLength) {
    // This case must come before the clamp, whose upper bound would fall below its lower one here.
    // A length of 1000 in an area of 800 starting at 0 gives -100, so both ends stick out equally.
    if (length > areaLength) return areaStart + (areaLength - length) / 2;
    return std::clamp(wanted, areaStart, areaStart + areaLength - length);
}

} // namespace

ScreenRect placeWindow(const ScreenRect& wanted, const ScreenRect& usable) {
    ScreenRect placed = wanted;
    placed.x = placeAlong(wanted.x, wanted.width, usable.x, usable.width);
    placed.y = placeAlong(wanted.y, wanted.height, usable.y, usable.height);
    return placed;
}

int openingScale(int width, int height, float dpi, const ScreenRect& usable, int frameWidth,
                 int frameHeight) {
    const bool roomy = usable.width >= DenseDisplayScale * width + frameWidth &&
                       usable.height >= DenseDisplayScale * height + frameHeight;
    return dpi >= DenseDisplayDpi && roomy ? DenseDisplayScale : 1;
}

} // namespace zarvok
