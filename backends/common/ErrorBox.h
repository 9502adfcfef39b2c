#pragma once
// The picture of the game's own error box: an error sign, the message wrapped to lines and an OK
// button, drawn with the toolkit's canvas so that every backend shows the same box.
#include "backends/common/WindowPlacement.h"
#include "core/toolkit/Canvas.h"

#include <string>
#include <string_view>
#include <vector>

namespace zarvok {

class ErrorBoxPicture {
  public:
    // Lays the message out: lines break at the message's own line ends, between words, and
    // inside a word too long for a line.
    ErrorBoxPicture(std::string_view message, TextRenderer& text);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::string>& lines() const { return lines_; }
    const ScreenRect& okButton() const { return okButton_; }
    bool onOkButton(int x, int y) const;

    // Draws the whole box on a canvas of its size; a pressed button looks pushed in.
    void draw(TCanvas& canvas, bool okPressed) const;

  private:
    void drawSign(TCanvas& canvas) const;
    void drawButton(TCanvas& canvas, bool pressed) const;

    std::vector<std::string> lines_;
    int lineHeight_ = 0;
    int textLeft_ = 0;
    int textTop_ = 0;
    int width_ = 0;
    int height_ = 0;
    ScreenRect okButton_;
};

// The lines of a message no wider than maxWidth pixels in this font, as ErrorBoxPicture breaks
// them.
std::vector<std::string> wrapMessage(std::string_view message, TextRenderer& text, int pointSize,
                                     int maxWidth);

} // namespace zarvok
