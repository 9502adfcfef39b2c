/*
 * Keeps a picture in one flat vector, which both forms of at reach through the same index
 * calculation.
 */
#pragma once
#include <cstdint>
#include <vector>

namespace zarvok::tools {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A picture of RGB pixels, row-major, row 0 at the top; starts all black.
class Image {
  public:
    Image(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb& at(int x, int y) { return pixels_[index(x, y)]; }
    const Rgb& at(int x, int y) const { return pixels_[index(x, y)]; }

  private:
    // Needs x from 0 to width_ - 1 and y from 0 to height_ - 1. At width 10, (3, 2) is element 23.
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }

    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

} // namespace zarvok::tools
