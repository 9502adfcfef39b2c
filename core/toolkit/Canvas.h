#pragma once
#include "core/services/Services.h"
#include "core/toolkit/Colors.h"
#include "core/toolkit/PixelArea.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarvok {

class TBitmap;

struct TPen {
    TColor Color = clBlack; // always one pixel wide
};

struct TBrush {
    TColor Color = clWhite; // always a solid fill
};

struct TFont {
    int Size = 8; // points at 96 pixels per inch
    TColor Color = clBlack;
    bool Bold = false;
};

// A text written with TextOut: where, and what.
struct WrittenText {
    int x = 0;
    int y = 0;
    std::string text;
    bool operator==(const WrittenText&) const = default;
};

// A picture of 32-bit pixels with the drawing rules the game expects. Coordinates are picture
// pixels; everything is clipped to the picture. The canvas keeps the areas its drawing touched
// since the window last showed them, so a window can copy just those.
class TCanvas {
  public:
    TCanvas(int width, int height, TextRenderer& text);

    TPen Pen;
    TBrush Brush;
    TFont Font;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Outline in the pen colour, inside in the brush; pixels x1..x2-1, y1..y2-1.
    void Rectangle(int x1, int y1, int x2, int y2);
    // The ellipse inscribed in the same half-open box, outline pen, inside brush.
    void Ellipse(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y);
    // A line from the pen position to (x, y), the end point not drawn; the pen moves there.
    void LineTo(int x, int y);
    // The text's cell (its width by the font's line height) in the brush colour, glyphs in the
    // font colour, top-left corner at (x, y).
    void TextOut(int x, int y, std::string_view text);
    // The width and height of the cell that TextOut would fill.
    TextMask TextExtent(std::string_view text);
    // Opaque copy of a bitmap, top-left corner at (x, y).
    void Draw(int x, int y, const TBitmap& bitmap);
    // The colour at a point; clOutside beyond the picture.
    TColor Pixels(int x, int y) const;

    const std::vector<std::uint32_t>& pixelData() const { return pixels_; }

    // The areas drawn on since forgetChanges, clipped to the picture. Areas that overlap or lie
    // close together are kept as one; past MaxChangedAreas a new area joins the one it grows
    // least. Every changed pixel lies in some area.
    const std::vector<PixelArea>& changedAreas() const { return changed_; }
    void forgetChanges() { changed_.clear(); }
    static constexpr std::size_t MaxChangedAreas = 32;

    // The texts written since forgetWrittenTexts, kept only when asked: a replay compares what
    // is written, since each platform draws it in its own font.
    void keepWrittenTexts(bool keep) { keepsWrittenTexts_ = keep; }
    const std::vector<WrittenText>& writtenTexts() const { return writtenTexts_; }
    void forgetWrittenTexts() { writtenTexts_.clear(); }

  private:
    void touch(PixelArea area);
    void plot(int x, int y, TColor color);
    void fillRow(int y, int x1, int x2, TColor color);

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    TextRenderer& text_;
    int penX_ = 0;
    int penY_ = 0;
    std::vector<PixelArea> changed_;
    bool keepsWrittenTexts_ = false;
    std::vector<WrittenText> writtenTexts_;
};

} // namespace zarvok
