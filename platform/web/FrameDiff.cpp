#include "platform/web/FrameDiff.h"

#include <algorithm>
#include <cstddef>

namespace zarvok {

namespace {

std::size_t offset(int x, int y, int width) {
    return std::size_t(y) * std::size_t(width) + std::size_t(x);
}

bool rowDiffers(std::span<const std::uint32_t> shown, std::span<const std::uint32_t> current,
                int width, int y) {
    const std::size_t start = offset(0, y, width);
    return !std::equal(current.begin() + std::ptrdiff_t(start),
                       current.begin() + std::ptrdiff_t(start + std::size_t(width)),
                       shown.begin() + std::ptrdiff_t(start));
}

} // namespace

ChangedArea changedArea(std::span<const std::uint32_t> shown,
                        std::span<const std::uint32_t> current, int width, int height) {
    if (shown.size() != current.size()) return ChangedArea{0, 0, width, height};
    int top = 0;
    while (top < height && !rowDiffers(shown, current, width, top)) ++top;
    if (top == height) return {};
    int bottom = height - 1;
    while (!rowDiffers(shown, current, width, bottom)) --bottom;
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < left; ++x) {
            if (shown[offset(x, y, width)] != current[offset(x, y, width)]) {
                left = x;
                break;
            }
        }
        for (int x = width - 1; x > right; --x) {
            if (shown[offset(x, y, width)] != current[offset(x, y, width)]) {
                right = x;
                break;
            }
        }
    }
    return ChangedArea{left, top, right - left + 1, bottom - top + 1};
}

void copyAsRgba(std::span<const std::uint32_t> picture, int width, const ChangedArea& area,
                std::vector<std::uint8_t>& rgba) {
    rgba.resize(std::size_t(area.width) * std::size_t(area.height) * 4);
    std::uint8_t* out = rgba.data();
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            const std::uint32_t pixel = picture[offset(x, y, width)];
            *out++ = std::uint8_t(pixel >> 16);
            *out++ = std::uint8_t(pixel >> 8);
            *out++ = std::uint8_t(pixel);
            *out++ = 0xFF;
        }
    }
}

void copyArea(std::span<const std::uint32_t> current, std::span<std::uint32_t> shown, int width,
              const ChangedArea& area) {
    for (int y = area.y; y < area.y + area.height; ++y) {
        const std::size_t start = offset(area.x, y, width);
        std::copy_n(current.begin() + std::ptrdiff_t(start), area.width,
                    shown.begin() + std::ptrdiff_t(start));
    }
}

} // namespace zarvok
