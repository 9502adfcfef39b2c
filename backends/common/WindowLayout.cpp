/*
 * Places a picture in a window and converts positions between the two. fitPicture and fillPicture
 * choose the scaled size and centred puts it in the middle; the resulting layout then serves
 * toPicture and toWindow. The picture's sides must be above zero, since they are divisors
 * throughout.
 */
#include "backends/common/WindowLayout.h"

#include <algorithm>

namespace zarvok {

bool PictureLayout::toPicture(int windowX, int windowY, int& pictureX, int& pictureY) const {
    const int dx = windowX - x;
    const int dy = windowY - y;
    // Outside the picture the two outputs are left unchanged.
    if (dx < 0 || dy < 0 || dx >= width || dy >= height) return false;
    pictureX = dx * pictureWidth / width;
    pictureY = dy * pictureHeight / height;
    return true;
}

PixelArea PictureLayout::toWindow(const PixelArea& area) const {
    const auto down = [](int value, int scaled, int size) { return value * scaled / size; };
    // Left and top round down, right and bottom round up, so partly covered window pixels are
    // included. With 2 picture pixels shown across 3, the first covers window pixels 0 to 2, end
    // excluded.
    const auto up = [](int value, int scaled, int size) {
        return (value * scaled + size - 1) / size;
    };
    return {x + down(area.left, width, pictureWidth), y + down(area.top, height, pictureHeight),
            x + up(area.right, width, pictureWidth), y + up(area.bottom, height, pictureHeight)};
}

namespace {

PictureLayout centred(int windowWidth, int windowHeight, int width, int height, int pictureWidth,
                      int pictureHeight) {
    return {(windowWidth - width) / 2,
            (windowHeight - height) / 2,
            width,
            height,
            pictureWidth,
            pictureHeight};
}

} // namespace

PictureLayout fitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    // A 640 by 480 picture in a 1920 by 1000 window has factors 3 and 2; the smaller gives 1280 by
    // 960 at (320, 20).
    const int factor = std::min(windowWidth / pictureWidth, windowHeight / pictureHeight);
    if (factor < 1) return fillPicture(windowWidth, windowHeight, pictureWidth, pictureHeight);
    return centred(windowWidth, windowHeight, pictureWidth * factor, pictureHeight * factor,
                   pictureWidth, pictureHeight);
}

// The side the picture meets fills the window; the other is rounded down, so the picture never
// spills over.
PictureLayout fillPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    // Cross-multiplying compares the two shapes without fractions. In that same window height is
    // the limit, giving 1333 by 1000.
    if (windowWidth * pictureHeight <= windowHeight * pictureWidth) {
        // The minimum of 1 keeps toPicture from dividing by zero in a tiny window.
        return centred(windowWidth, windowHeight, std::max(1, windowWidth),
                       std::max(1, windowWidth * pictureHeight / pictureWidth), pictureWidth,
                       pictureHeight);
    }
    return centred(windowWidth, windowHeight,
                   std::max(1, windowHeight * pictureWidth / pictureHeight),
                   std::max(1, windowHeight), pictureWidth, pictureHeight);
}

} // namespace zarvok
