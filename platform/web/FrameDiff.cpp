#include "platform/web/FrameDiff.h"

#include <algorithm>
#include <cstddef>

namespace zarvok {

namespace {

std::size_t offset(int x, int y, int width) {
    return std::size_t(y) * std::size_t(width) + std::size_t(x);
}

// The first and one past the last column in which a row of two pictures differs; first == width
// when the rows are equal.
struct RowChange {
    int first;
    int end;
};

RowChange rowChange(const std::uint32_t* shown, const std::uint32_t* current, int width) {
    const std::uint32_t* firstShown = std::mismatch(shown, shown + width, current).first;
    const int first = int(firstShown - shown);
    if (first == width) return {width, width};
    int end = width;
    while (shown[end - 1] == current[end - 1]) --end;
    return {first, end};
}

} // namespace

ChangedArea changedArea(std::span<const std::uint32_t> shown,
                        std::span<const std::uint32_t> current, int width, int height) {
    if (shown.size() != current.size()) return ChangedArea{0, 0, width, height};
    int top = height;
    int bottom = -1;
    int left = width;
    int right = 0;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = offset(0, y, width);
        const RowChange change = rowChange(shown.data() + row, current.data() + row, width);
        if (change.first == width) continue;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, change.first);
        right = std::max(right, change.end);
    }
    if (bottom < 0) return {};
    return ChangedArea{left, top, right - left, bottom - top + 1};
}

void copyAsRgba(std::span<const std::uint32_t> picture, int width, const ChangedArea& area,
                std::span<std::uint8_t> rgba) {
    for (int y = area.y; y < area.y + area.height; ++y) {
        const std::uint32_t* in = picture.data() + offset(area.x, y, width);
        std::uint8_t* out = rgba.data() + offset(area.x, y, width) * 4;
        for (int x = 0; x < area.width; ++x) {
            const std::uint32_t pixel = in[x];
            out[4 * x] = std::uint8_t(pixel >> 16);
            out[4 * x + 1] = std::uint8_t(pixel >> 8);
            out[4 * x + 2] = std::uint8_t(pixel);
            out[4 * x + 3] = 0xFF;
        }
    }
}

void copyArea(std::span<const std::uint32_t> current, std::span<std::uint32_t> shown, int width,
              const ChangedArea& area) {
    for (int y = area.y; y < area.y + area.height; ++y) {
        const std::size_t start = offset(area.x, y, width);
        std::copy_n(current.data() + start, area.width, shown.data() + start);
    }
}

} // namespace zarvok
