#pragma once
// What changed in the form's picture since it was last shown, so the page copies only that.
#include <cstdint>
#include <span>
#include <vector>

namespace zarvok {

struct ChangedArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// The smallest rectangle that holds every pixel in which two pictures of width by height pixels
// differ; the whole picture when the shown one has another size (nothing shown yet).
ChangedArea changedArea(std::span<const std::uint32_t> shown,
                        std::span<const std::uint32_t> current, int width, int height);

// Copies the area of a picture (0x00RRGGBB) into its mirror in opaque RGBA bytes, the canvas's
// pixel format; the mirror has the picture's size, four bytes a pixel.
void copyAsRgba(std::span<const std::uint32_t> picture, int width, const ChangedArea& area,
                std::span<std::uint8_t> rgba);

// Copies the area of the current picture into the shown one.
void copyArea(std::span<const std::uint32_t> current, std::span<std::uint32_t> shown, int width,
              const ChangedArea& area);

} // namespace zarvok
