// The picture's checksum takes the pixels of the compared area, less its skipped part, row by
// row: the same value as hashing them one by one, wherever the two areas lie; and the game's
// area is exactly its field, which the pacing delay's star never reaches.
#include "core/replay/PictureChecksum.h"
#include "backends/headless/Headless.h"
#include "game/state/Form1.h"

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
                TFormDesign{"Test", 0, 0, Width, Height, "Box", {compared, uncompared}, {}}) {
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
        EXPECT_EQ(pictureChecksum(form, form.Compared),
                  pixelByPixel(form.Canvas, c.compared, c.uncompared))
            << c.name;
    }
}

// The game's picture, black, with the texts it writes left out of the checksum, as a canvas
// that does not keep them does.
class GamePicture : public ::testing::Test {
  protected:
    std::uint64_t checksum() const { return pictureChecksum(form, form.Compared); }
    void fill(TColor color, int left, int top, int right, int bottom) {
        form.Canvas.Pen.Color = color;
        form.Canvas.Brush.Color = color;
        form.Canvas.Rectangle(left, top, right, bottom);
    }
    void fillAll(TColor color) { fill(color, 0, 0, form.ClientWidth(), form.ClientHeight()); }
    TForm form{headlessMedia().text, Form1Design};
};

TEST_F(GamePicture, EveryPixelOfTheFieldIsComparedAndNoneOutsideIt) {
    // The field's 440 by 440 pixels lie at 10 to 449 both ways; a mark is 3 by 3 pixels.
    struct Case {
        const char* where;
        int left;
        int top;
        bool inside;
    };
    const Case cases[] = {
        {"the top-left corner", 10, 10, true},
        {"the top-left cell", 20, 20, true},
        {"the top-right corner", 447, 10, true},
        {"the bottom-left corner", 10, 447, true},
        {"the bottom-right corner", 447, 447, true},
        {"the right edge", 447, 200, true},
        {"the bottom edge", 200, 447, true},
        {"the left edge", 10, 200, true},
        {"the top edge", 200, 10, true},
        {"left of the field", 7, 200, false},
        {"right of the field", 450, 200, false},
        {"above the field", 200, 7, false},
        {"below the field", 200, 450, false},
        {"the form's top-left corner", 0, 0, false},
        {"beyond the bottom-right corner", 450, 450, false},
        {"the panel", 500, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        fillAll(clBlack);
        const std::uint64_t before = checksum();
        fill(clRed, c.left, c.top, c.left + 3, c.top + 3);
        EXPECT_EQ(checksum() != before, c.inside);
    }
}

TEST_F(GamePicture, ThePacingDelaysStarNeverReachesTheField) {
    // The star is black on black at the form's corner, in whatever font the panel left set: on
    // a white field it would show where it reaches.
    fillAll(clWhite);
    const std::uint64_t white = checksum();
    for (int size : {8, 13, 15, 16}) {
        for (bool bold : {false, true}) {
            form.Canvas.Font.Size = size;
            form.Canvas.Font.Bold = bold;
            form.Canvas.Font.Color = clBlack;
            form.Canvas.Brush.Color = clBlack;
            form.Canvas.TextOut(0, 0, "*");
            EXPECT_LE(form.Canvas.TextExtent("*").width, FieldOrigin)
                << size << (bold ? " bold" : "");
            EXPECT_EQ(checksum(), white) << size << (bold ? " bold" : "");
        }
    }
}

} // namespace
} // namespace zarvok::test
