#pragma once
// Where a form's picture sits inside a window of any size; shared by every windowed backend.
#include "core/toolkit/PixelArea.h"

namespace zarvok {

// The picture's place in a window: scaled to fit with its aspect kept, and centred.
struct PictureLayout {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int pictureWidth = 0; // the picture's own size
    int pictureHeight = 0;

    // The picture pixel under a window pixel; false outside the picture.
    bool toPicture(int windowX, int windowY, int& pictureX, int& pictureY) const;
    // The window pixels that show an area of the picture, rounded outward at a fractional scale.
    PixelArea toWindow(const PixelArea& area) const;
    // Whether the picture shows at a whole multiple of its size (1x, 2x, ...).
    bool wholeFactor() const { return width % pictureWidth == 0 && height % pictureHeight == 0; }
};

// The picture at the largest whole factor that fits the window, or, in a window smaller than the
// picture, as large as fits: the desktop's and Windows' rule, and the page's when asked for.
PictureLayout fitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);
// The picture as large as fits the window at any scale, fractional above 1x as below it: the
// page's rule, which shows the picture sharp at any size.
PictureLayout fillPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

} // namespace zarvok
