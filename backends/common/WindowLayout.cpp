#include "backends/common/WindowLayout.h"

#include <algorithm>

namespace zarvok {

bool PictureLayout::toPicture(int windowX, int windowY, int& pictureX, int& pictureY) const {
    const int dx = windowX - x;
    const int dy = windowY - y;
    if (dx < 0 || dy < 0 || dx >= width || dy >= height) return false;
    pictureX = dx * pictureWidth / width;
    pictureY = dy * pictureHeight / height;
    return true;
}

PixelArea PictureLayout::toWindow(const PixelArea& area) const {
    const auto down = [](int value, int scaled, int size) { return value * scaled / size; };
    const auto up = [](int value, int scaled, int size) {
        return (value * scaled + size - 1) / size;
    };
    return {x + down(area.left, width, pictureWidth), y + down(area.top, height, pictureHeight),
            x + up(area.right, width, pictureWidth), y + up(area.bottom, height, pictureHeight)};
}

PictureLayout fitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    PictureLayout layout;
    layout.pictureWidth = pictureWidth;
    layout.pictureHeight = pictureHeight;
    const int factor = std::min(windowWidth / pictureWidth, windowHeight / pictureHeight);
    if (factor >= 1) {
        layout.width = pictureWidth * factor;
        layout.height = pictureHeight * factor;
    } else if (windowWidth * pictureHeight <= windowHeight * pictureWidth) {
        layout.width = std::max(1, windowWidth);
        layout.height = std::max(1, windowWidth * pictureHeight / pictureWidth);
    } else {
        layout.height = std::max(1, windowHeight);
        layout.width = std::max(1, windowHeight * pictureWidth / pictureHeight);
    }
    layout.x = (windowWidth - layout.width) / 2;
    layout.y = (windowHeight - layout.height) / 2;
    return layout;
}

} // namespace zarvok
