// The drawing rules of the canvas: half-open boxes, clipping, opaque text, pixel read-back.
#include "core/toolkit/Canvas.h"
#include "backends/headless/Headless.h"
#include "core/toolkit/Bitmap.h"

#include <gtest/gtest.h>

namespace zarvok {
namespace {

// The test framework builds a new fixture for each test, so each starts with a black 40 by 30
// picture and no pen, brush or font settings left over from another test.
class CanvasTest : public ::testing::Test {
  protected:
    // Must stay ahead of the canvas: members are built in the order they are declared, and the
    // canvas is given this platform's text renderer.
    HeadlessPlatform platform;
    TCanvas canvas{40, 30, platform.services().text};

    // Counts over the whole picture, so a total also catches stray pixels that the checks of
    // single points would miss.
    int countColour(TColor colour) const {
        int count = 0;
        for (TColor p : canvas.pixelData()) count += p == colour;
        return count;
    }
};

struct PixelCase {
    int x, y;
    TColor expected;
};

TEST_F(CanvasTest, RectangleExcludesRightAndBottomEdges) {
    canvas.Pen.Color = clMaroon;
    canvas.Brush.Color = clOlive;
    canvas.Rectangle(2, 3, 10, 8); // pixels 2..9 across, 3..7 down
    const PixelCase cases[] = {
        {2, 3, clMaroon}, {9, 3, clMaroon}, {2, 7, clMaroon}, {9, 7, clMaroon}, {3, 4, clOlive},
        {8, 6, clOlive},  {10, 5, clBlack}, {5, 8, clBlack},  {1, 5, clBlack},  {5, 2, clBlack},
    };
    for (const auto& c : cases)
        EXPECT_EQ(canvas.Pixels(c.x, c.y), c.expected) << "at " << c.x << "," << c.y;
    // The outline has 22 pixels and the inside 6 * 3 = 18, which together fill the 8 by 5 box
    // exactly.
    EXPECT_EQ(countColour(clMaroon) + countColour(clOlive), 8 * 5);
}

TEST_F(CanvasTest, EmptyAndSwappedRectangles) {
    // With pen and brush alike, one count covers both outline and inside.
    canvas.Pen.Color = clRed;
    canvas.Brush.Color = clRed;
    canvas.Rectangle(5, 5, 5, 9); // no width: nothing
    EXPECT_EQ(countColour(clRed), 0);
    canvas.Rectangle(8, 8, 6, 6); // corners swapped: same as (6, 6, 8, 8)
    EXPECT_EQ(countColour(clRed), 4);
    EXPECT_EQ(canvas.Pixels(7, 7), clRed);
}

TEST_F(CanvasTest, DrawingIsClippedToThePicture) {
    canvas.Pen.Color = clWhite;
    canvas.Brush.Color = clWhite;
    canvas.Rectangle(-10, -10, 100, 100);
    EXPECT_EQ(countColour(clWhite), 40 * 30);
    // The ellipse and the line reach far beyond the picture on both sides, so they exercise the
    // clipping of each shape.
    canvas.Ellipse(-50, -50, 200, 200);
    canvas.MoveTo(-5, 3);
    canvas.LineTo(100, 3);
    // Columns 0 to 39 and rows 0 to 29 exist. Reading elsewhere gives clOutside, which tells a
    // place off the picture from a black pixel.
    EXPECT_EQ(canvas.Pixels(-1, 0), clOutside);
    EXPECT_EQ(canvas.Pixels(40, 0), clOutside);
    EXPECT_EQ(canvas.Pixels(0, 30), clOutside);
}

TEST_F(CanvasTest, SmallEllipseFillsItsTwoByTwoBoxInThePenColour) {
    canvas.Pen.Color = clWhite;
    canvas.Brush.Color = clRed;
    canvas.Ellipse(9, 9, 11, 11); // a shell at centre (10, 10)
    // The box covers pixels 9 and 10 each way, and all four belong to the outline, so no red
    // inside is left.
    EXPECT_EQ(countColour(clWhite), 4);
    for (auto [x, y] : {std::pair{9, 9}, {10, 9}, {9, 10}, {10, 10}})
        EXPECT_EQ(canvas.Pixels(x, y), clWhite);
    EXPECT_EQ(canvas.Pixels(12, 10), clBlack); // two pixels ahead of the centre is outside
    EXPECT_EQ(canvas.Pixels(8, 10), clBlack);
}

TEST_F(CanvasTest, EllipseHasPenOutlineAndBrushInsideWithinItsBox) {
    canvas.Pen.Color = clRed;
    canvas.Brush.Color = clLime;
    canvas.Ellipse(5, 5, 25, 25);
    EXPECT_EQ(canvas.Pixels(15, 15), clLime);
    EXPECT_EQ(canvas.Pixels(5, 15), clRed);  // left edge at mid-height
    EXPECT_EQ(canvas.Pixels(24, 15), clRed); // right edge is x2 - 1
    EXPECT_EQ(canvas.Pixels(25, 15), clBlack);
    EXPECT_EQ(canvas.Pixels(5, 5), clBlack); // corners of the box stay
    // Rows 4 and 25 lie just outside the box, which covers 5 to 24, and must stay untouched over
    // the full width.
    for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(canvas.Pixels(x, 4), clBlack);
        EXPECT_EQ(canvas.Pixels(x, 25), clBlack);
    }
}

TEST_F(CanvasTest, LineLeavesOutItsEndPoint) {
    canvas.Pen.Color = clMaroon;
    canvas.MoveTo(3, 4);
    canvas.LineTo(13, 4);
    EXPECT_EQ(canvas.Pixels(3, 4), clMaroon);
    EXPECT_EQ(canvas.Pixels(12, 4), clMaroon);
    EXPECT_EQ(canvas.Pixels(13, 4), clBlack);
    EXPECT_EQ(countColour(clMaroon), 10);
    canvas.LineTo(13, 10); // continues from the end point
    // The first line moved the pen to (13, 4) without painting it. The second line starts there
    // and does paint it, so joined lines leave no gap.
    EXPECT_EQ(canvas.Pixels(13, 4), clMaroon);
    EXPECT_EQ(canvas.Pixels(13, 10), clBlack);
}

TEST_F(CanvasTest, TextFillsItsCellWithTheBrushAndGlyphsWithTheFontColour) {
    // The fixture's canvas is only 40 pixels wide, so the text gets a wider one, which leaves room
    // to look just past the cell.
    TCanvas wide(200, 40, platform.services().text);
    wide.Brush.Color = clMaroon;
    wide.Font.Color = clAqua;
    wide.Font.Size = 15;
    // Measured after the font size is set, so that the extent matches what TextOut draws.
    const TextMask extent = wide.TextExtent("Level: 1");
    ASSERT_GT(extent.width, 0);
    wide.TextOut(3, 2, "Level: 1");
    int glyph = 0;
    for (int y = 2; y < 2 + extent.height; ++y)
        for (int x = 3; x < 3 + extent.width; ++x) glyph += wide.Pixels(x, y) == clAqua;
    EXPECT_GT(glyph, 10);
    EXPECT_EQ(wide.Pixels(3, 2), clMaroon); // the cell's corner is background
    EXPECT_EQ(wide.Pixels(3 + extent.width, 2), clBlack);
    EXPECT_EQ(wide.Pixels(3, 2 + extent.height), clBlack);
}

TEST_F(CanvasTest, EmptyTextDrawsNothing) {
    canvas.Brush.Color = clWhite;
    canvas.TextOut(0, 0, "");
    EXPECT_EQ(countColour(clWhite), 0);
}

// A 12 by 12 picture whose every pixel tells where it comes from: 0x00XXYY01.
class NumberedPicture final : public PictureLoader {
  public:
    static constexpr int Size = 12;
    // The lowest byte is 1, so even pixel (0, 0) is not zero, and (5, 7) gives 0x00050701.
    static TColor at(int x, int y) { return TColor(x << 16 | y << 8 | 1); }
    // The file name is ignored and no file is read. The pixels go in row by row from the top, so
    // (x, y) lands at index y * 12 + x.
    Picture load(const std::string&) override {
        Picture picture{Size, Size, {}};
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) picture.pixels.push_back(at(x, y));
        return picture;
    }
};

TEST_F(CanvasTest, BitmapIsCopiedOpaqueAndClipped) {
    TBitmap empty;
    canvas.Draw(0, 0, empty); // an unloaded bitmap draws nothing
    EXPECT_EQ(countColour(clBlack), 40 * 30);

    NumberedPicture loader;
    TBitmap bitmap;
    bitmap.LoadFromFile("numbered.bmp", loader);
    constexpr int Size = NumberedPicture::Size;
    canvas.Draw(-5, -5, bitmap); // only its lower right 7 by 7 pixels fall inside
    canvas.Draw(30, 20, bitmap); // only its upper left 10 by 10 pixels fall inside
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Each expected colour is worked out from the place alone. The first copy is shifted
            // by 5, so (0, 0) shows the bitmap's (5, 5) and (6, 6) its last pixel, (11, 11). In
            // the second, (30, 20) shows (0, 0). The two areas do not overlap, so the order of the
            // conditions does not matter.
            TColor expected = clBlack;
            if (x < Size - 5 && y < Size - 5) expected = NumberedPicture::at(x + 5, y + 5);
            if (x >= 30 && y >= 20) expected = NumberedPicture::at(x - 30, y - 20);
            ASSERT_EQ(canvas.Pixels(x, y), expected) << "at (" << x << ", " << y << ")";
        }
    }
}

} // namespace
} // namespace zarvok
