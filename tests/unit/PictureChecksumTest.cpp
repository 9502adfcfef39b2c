// The picture's checksum takes the pixels of the compared area, less the uncompared one, row by
// row: the same value as hashing them one by one, wherever the two areas lie (the golden replays
// hold the game's own areas; these are the others).
#include "platform/PictureChecksum.h"
#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

namespace zarvok::test {
namespace {

constexpr int Width = 23;
constexpr int Height = 17;

// 64-bit FNV-1a, a pixel one step, over each pixel of compared and not of uncompared.
std::uint64_t pixelByPixel(const TCanvas& canvas, const PixelArea& compared,
                           const PixelArea& uncompared) {
    const auto inside = [](const PixelArea& area, int x, int y) {
        return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
    };
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (!inside(compared, x, y) || inside(uncompared, x, y)) continue;
            hash ^= canvas.pixelData()[std::size_t(y * canvas.Width() + x)];
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

// A form whose picture has no two pixels alike, so that a pixel left out or taken twice shows.
class PatternForm final : public TForm {
  public:
    PatternForm(const PixelArea& compared, const PixelArea& uncompared)
        : TForm(headlessMedia().text,
                TFormDesign{"Test", 0, 0, Width, Height, "Box", compared, uncompared}) {
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                Canvas.Pen.Color = TColor(0x10000 * y + 0x100 * x + 7);
                Canvas.MoveTo(x, y);
                Canvas.LineTo(x + 1, y);
            }
        }
    }
};

TEST(PictureChecksumTest, TakesTheComparedPixelsLessTheUncomparedOnes) {
    struct Case {
        const char* name;
        PixelArea compared;
        PixelArea uncompared;
    };
    const Case cases[] = {
        {"the whole picture", {0, 0, Width, Height}, {}},
        {"a corner left out", {0, 0, Width, Height}, {0, 0, 5, 5}},
        {"a hole in the middle", {2, 3, 20, 15}, {6, 7, 9, 10}},
        {"the uncompared area across the left edge", {4, 0, 18, Height}, {0, 2, 8, 6}},
        {"the uncompared area across the right edge", {4, 0, 18, Height}, {15, 2, Width, 6}},
        {"the uncompared area over whole rows", {4, 2, 18, 12}, {0, 5, Width, 7}},
        {"the uncompared area beside the compared one", {0, 0, 10, 10}, {12, 0, 20, 10}},
        {"the compared area past the picture", {-3, -2, Width + 5, Height + 4}, {20, 15, 30, 30}},
        {"an empty uncompared area", {1, 1, 9, 9}, {5, 5, 5, 8}},
        {"an empty compared area", {5, 5, 5, 5}, {}},
        {"a compared area off the picture", {Width, 0, Width + 4, Height}, {}},
    };
    for (const Case& c : cases) {
        const PatternForm form(c.compared, c.uncompared);
        EXPECT_EQ(pictureChecksum(form), pixelByPixel(form.Canvas, c.compared, c.uncompared))
            << c.name;
    }
}

} // namespace
} // namespace zarvok::test
