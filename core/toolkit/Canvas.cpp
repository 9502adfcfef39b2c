/*
 * Draws shapes, lines, text and bitmaps into one row-major buffer of colours, and keeps a short
 * list of the areas that changed. Drawing calls report their bounds to touch, which clips and
 * joins them, while the pixel writes are clipped separately. Boxes leave out their right column
 * and bottom row throughout. Pen, Brush and Font are read at the time of each call, and LineTo
 * also starts from the position that MoveTo or the last LineTo left.
 */
#include "core/toolkit/Canvas.h"

#include "core/toolkit/Bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace zarvok {

namespace {

// Whether the pixel (px, py) lies inside the ellipse inscribed in the box of width w and
// height h whose top-left pixel is (0, 0); pixel centres are tested.
bool insideEllipse(int px, int py, int w, int h) {
    // This also keeps an empty box from reaching the divisions below. In a 4 by 4 box, pixel (0,
    // 0) gives 0.5625 + 0.5625 = 1.125 and is outside, while (1, 0) gives 0.0625 + 0.5625 = 0.625
    // and is inside.
    if (px < 0 || py < 0 || px >= w || py >= h) return false;
    const double a = w / 2.0;
    const double b = h / 2.0;
    const double dx = (px + 0.5 - a) / a;
    const double dy = (py + 0.5 - b) / b;
    return dx * dx + dy * dy <= 1.0;
}

// Areas this close are presented as one: a tank's step or a shell's erase and draw.
constexpr int JoinDistance = 8;

bool near(const PixelArea& a, const PixelArea& b) {
    // Both axes must be close: a gap of 7 pixels joins two areas, a gap of 8 does not.
    return a.left - JoinDistance < b.right && b.left - JoinDistance < a.right &&
           a.top - JoinDistance < b.bottom && b.top - JoinDistance < a.bottom;
}

PixelArea unite(const PixelArea& a, const PixelArea& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

long long areaOf(const PixelArea& a) {
    // Widening before the multiplication keeps the product of two large sides from overflowing
    // int.
    return (long long)a.width() * a.height();
}

TColor blend(TColor background, TColor foreground, int coverage) {
    auto channel = [&](int shift) {
        const int bg = int((background >> shift) & 0xFF);
        const int fg = int((foreground >> shift) & 0xFF);
        // Adding 127 rounds to the nearest value: from 0 to 100 at coverage 127 gives 12827 / 255
        // = 50, where plain division would give 49. Coverage 0 and 255 give exactly the background
        // and the foreground.
        return TColor((bg * (255 - coverage) + fg * coverage + 127) / 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

} // namespace

TCanvas::TCanvas(int width, int height, TextRenderer& text)
    : width_(width), height_(height), pixels_(std::size_t(width) * std::size_t(height), clBlack),
      text_(text) {}

void TCanvas::touch(PixelArea area) {
    area = {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, width_),
            std::min(area.bottom, height_)};
    if (area.empty()) return;
    // Swallow every kept area near this one; the grown area may reach further ones.
    const auto isNear = [&](const PixelArea& kept) { return near(kept, area); };
    // The search starts afresh after each join, because the grown area may now be near one that
    // was passed over. Each round removes a kept area, so the loop ends.
    for (auto close = std::find_if(changed_.begin(), changed_.end(), isNear);
         close != changed_.end(); close = std::find_if(changed_.begin(), changed_.end(), isNear)) {
        area = unite(area, *close);
        *close = changed_.back();
        // The last area fills the gap, which is cheap and allowed because the order of the list
        // has no meaning here.
        changed_.pop_back();
    }
    // With the list full, the new area goes into the one whose box gains the fewest pixels, so the
    // list never grows past its limit.
    if (changed_.size() == MaxChangedAreas) {
        const auto growth = [&](const PixelArea& kept) {
            return areaOf(unite(kept, area)) - areaOf(kept);
        };
        const auto cheapest = std::min_element(
            changed_.begin(), changed_.end(),
            [&](const PixelArea& a, const PixelArea& b) { return growth(a) < growth(b); });
        *cheapest = unite(*cheapest, area);
        return;
    }
    changed_.push_back(area);
}

void TCanvas::plot(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = color;
}

void TCanvas::fillRow(int y, int x1, int x2, TColor color) {
    if (y < 0 || y >= height_) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, width_);
    if (x1 >= x2) return;
    auto row = pixels_.begin() + std::ptrdiff_t(y) * width_;
    std::fill(row + x1, row + x2, color);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return;
    touch({x1, y1, x2, y2});
    fillRow(y1, x1, x2, Pen.Color);
    fillRow(y2 - 1, x1, x2, Pen.Color);
    // The rows between the two edges have pen pixels at both ends and brush between: Rectangle(0,
    // 0, 4, 3) fills only (1, 1) and (2, 1) with the brush.
    for (int y = y1 + 1; y < y2 - 1; ++y) {
        plot(x1, y, Pen.Color);
        fillRow(y, x1 + 1, x2 - 1, Brush.Color);
        plot(x2 - 1, y, Pen.Color);
    }
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const int w = x2 - x1;
    const int h = y2 - y1;
    touch({x1, y1, x2, y2});
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            if (!insideEllipse(px, py, w, h)) continue;
            // A pixel inside with a direct neighbour outside belongs to the outline; insideEllipse
            // accepts positions beyond the box, so the border needs no special case.
            const bool edge = !insideEllipse(px - 1, py, w, h) ||
                              !insideEllipse(px + 1, py, w, h) ||
                              !insideEllipse(px, py - 1, w, h) || !insideEllipse(px, py + 1, w, h);
            plot(x1 + px, y1 + py, edge ? Pen.Color : Brush.Color);
        }
    }
}

void TCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void TCanvas::LineTo(int x, int y) {
    // Bresenham from the pen position; the end point is left out.
    int cx = penX_;
    int cy = penY_;
    // The corners are pixels, so 1 is added to get bounds that leave out the right and bottom.
    touch({std::min(cx, x), std::min(cy, y), std::max(cx, x) + 1, std::max(cy, y) + 1});
    const int dx = std::abs(x - cx);
    const int dy = -std::abs(y - cy);
    const int sx = cx < x ? 1 : -1;
    const int sy = cy < y ? 1 : -1;
    // From (0, 0) to (3, 1) err starts at 3 - 1 = 2, and the loop plots (0, 0), (1, 0) and (2, 1),
    // then stops at (3, 1).
    int err = dx + dy;
    while (cx != x || cy != y) {
        plot(cx, cy, Pen.Color);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            cx += sx;
        }
        if (e2 <= dx) {
            err += dx;
            cy += sy;
        }
    }
    MoveTo(x, y);
}

TextMask TCanvas::TextExtent(std::string_view text) {
    return text_.render(text, Font.Size, Font.Bold);
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    // The text is kept even when all of it falls outside the picture.
    if (keepsWrittenTexts_) writtenTexts_.push_back({x, y, std::string(text)});
    const TextMask mask = TextExtent(text);
    touch({x, y, x + mask.width, y + mask.height});
    for (int row = 0; row < mask.height; ++row) {
        for (int col = 0; col < mask.width; ++col) {
            const int coverage =
                mask.coverage[std::size_t(row) * std::size_t(mask.width) + std::size_t(col)];
            // The blend starts from the brush colour, not from the pixels already there, so the
            // text's whole cell is painted over.
            plot(x + col, y + row, blend(Brush.Color, Font.Color, coverage));
        }
    }
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    // Row by row, clipped to the picture.
    const Picture& picture = bitmap.picture();
    // Columns of the bitmap, not of the canvas: at x = -3 a bitmap 10 wide on a wide canvas copies
    // its columns 3 to 9 to 0 to 6. An empty bitmap returns below.
    const int firstCol = std::max(0, -x);
    const int lastCol = std::min(picture.width, width_ - x);
    if (firstCol >= lastCol) return;
    touch({x, y, x + picture.width, y + picture.height});
    for (int row = std::max(0, -y); row < picture.height && y + row < height_; ++row) {
        const auto source = picture.pixels.begin() + std::ptrdiff_t(row) * picture.width;
        const auto target = pixels_.begin() + std::ptrdiff_t(y + row) * width_ + x;
        std::copy(source + firstCol, source + lastCol, target + firstCol);
    }
}

TColor TCanvas::Pixels(int x, int y) const {
    // Reading outside gives a marker colour, whereas plot drops a write there.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return clOutside;
    return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

} // namespace zarvok
