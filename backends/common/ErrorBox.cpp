/*
 * Lays out and draws an error box from a message. The constructor does all the measuring: it wraps
 * the text, sizes the box around it and places the button, and draw and onOkButton then only use
 * those stored numbers. The box must therefore be drawn with the same font size that the lines
 * were measured in.
 */
#include "backends/common/ErrorBox.h"

#include <algorithm>

namespace zarvok {

namespace {

constexpr int FontSize = 10;
constexpr int Margin = 20;
constexpr int SignSize = 32;
constexpr int SignGap = 14;
constexpr int MaxTextWidth = 440;
constexpr int MinWidth = 280;
constexpr int StripHeight = 46;
constexpr int ButtonWidth = 88;
constexpr int ButtonHeight = 26;
constexpr int ButtonMargin = 12;

constexpr TColor MessageBackground = rgb(255, 255, 255);
constexpr TColor StripBackground = rgb(240, 240, 240);
constexpr TColor StripEdge = rgb(223, 223, 223);
constexpr TColor ButtonFace = rgb(225, 225, 225);
constexpr TColor ButtonPressedFace = rgb(204, 228, 247);
constexpr TColor ButtonEdge = rgb(0, 120, 215); // the default button's frame
constexpr TColor SignRed = rgb(200, 30, 30);
constexpr TColor TextColor = rgb(0, 0, 0);

// Measures lines in one font.
struct LineMeasure {
    TextRenderer& text;
    int pointSize;
    int width(std::string_view line) const {
        // An empty line counts as zero wide without being rendered.
        return line.empty() ? 0 : text.render(line, pointSize, false).width;
    }
};

// Splits a word too wide for a line into pieces that fit, each at least one character long.
std::vector<std::string> breakWord(std::string_view word, const LineMeasure& measure,
                                   int maxWidth) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : word) {
        // The test for an empty piece lets a character wider than the line stand alone; without it
        // an empty piece would be stored.
        if (!piece.empty() && measure.width(piece + c) > maxWidth) {
            pieces.push_back(piece);
            piece.clear();
        }
        piece += c;
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

// Fills lines greedily with the words of one paragraph.
void wrapParagraph(std::string_view paragraph, const LineMeasure& measure, int maxWidth,
                   std::vector<std::string>& lines) {
    std::string line;
    std::size_t start = 0;
    // The bound is inclusive so that an empty paragraph still goes round once. A space at the very
    // end likewise yields one last empty word.
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string_view::npos) end = paragraph.size();
        const std::string_view word = paragraph.substr(start, end - start);
        start = end + 1;
        // An empty word from a doubled space still adds its space, so spacing inside a line is
        // kept.
        const std::string joined =
            line.empty() ? std::string(word) : line + ' ' + std::string(word);
        if (measure.width(joined) <= maxWidth) {
            line = joined;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line.clear();
        // The word starts a fresh line here. One that fits comes back as a single piece, and a
        // longer one fills whole lines except for its last piece, which stays open for the words
        // that follow.
        std::vector<std::string> pieces = breakWord(word, measure, maxWidth);
        // An empty word has no pieces; it gets here when only its joining space was too wide.
        if (pieces.empty()) continue;
        line = pieces.back();
        pieces.pop_back();
        lines.insert(lines.end(), pieces.begin(), pieces.end());
    }
    // Pushed even when empty, which is how blank lines in the message survive.
    lines.push_back(line);
}

} // namespace

std::vector<std::string> wrapMessage(std::string_view message, TextRenderer& text, int pointSize,
                                     int maxWidth) {
    const LineMeasure measure{text, pointSize};
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each line end closes a paragraph: "a", two line ends and "b" give three lines, the middle
    // one empty. An empty message gives one empty line.
    while (true) {
        const std::size_t end = message.find('\n', start);
        wrapParagraph(message.substr(start, end == std::string_view::npos ? end : end - start),
                      measure, maxWidth, lines);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

ErrorBoxPicture::ErrorBoxPicture(std::string_view message, TextRenderer& text)
    : lines_(wrapMessage(message, text, FontSize, MaxTextWidth)) {
    // An empty text is rendered just for its height, which serves as the line step for the whole
    // message.
    lineHeight_ = text.render("", FontSize, false).height;
    const LineMeasure measure{text, FontSize};
    int widest = 0;
    for (const std::string& line : lines_) widest = std::max(widest, measure.width(line));
    const int textHeight = lineHeight_ * int(lines_.size());
    const int contentHeight = std::max(SignSize, textHeight);
    textLeft_ = Margin + SignSize + SignGap;
    // Text shorter than the sign is centred beside it; taller text starts at the margin.
    textTop_ = Margin + (contentHeight - textHeight) / 2;
    // Text starts at 20 + 32 + 14 = 66. A widest line of 150 would need 236 pixels, so the minimum
    // of 280 applies; one line no taller than the sign gives a height of 20 + 32 + 20 + 46 = 118.
    // The button then lands at (180, 82).
    width_ = std::max(MinWidth, textLeft_ + widest + Margin);
    height_ = Margin + contentHeight + Margin + StripHeight;
    okButton_ = {width_ - ButtonMargin - ButtonWidth,
                 height_ - StripHeight + (StripHeight - ButtonHeight) / 2, ButtonWidth,
                 ButtonHeight};
}

bool ErrorBoxPicture::onOkButton(int x, int y) const {
    // The right and bottom edges are exclusive, matching the rectangle drawButton paints.
    return x >= okButton_.x && y >= okButton_.y && x < okButton_.x + okButton_.width &&
           y < okButton_.y + okButton_.height;
}

void ErrorBoxPicture::draw(TCanvas& canvas, bool okPressed) const {
    const int stripTop = height_ - StripHeight;
    canvas.Pen.Color = MessageBackground;
    canvas.Brush.Color = MessageBackground;
    canvas.Rectangle(0, 0, width_, stripTop);
    canvas.Pen.Color = StripEdge;
    canvas.Brush.Color = StripBackground;
    // The strip reaches past the left, right and bottom of the box, so only the top line of its
    // frame shows.
    canvas.Rectangle(-1, stripTop, width_ + 1, height_ + 1);
    drawSign(canvas);
    canvas.Font.Size = FontSize;
    canvas.Font.Bold = false;
    canvas.Font.Color = TextColor;
    // The brush still holds the strip's colour here, so the message's background is put back
    // before the text.
    canvas.Brush.Color = MessageBackground;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        canvas.TextOut(textLeft_, textTop_ + int(i) * lineHeight_, lines_[i]);
    drawButton(canvas, okPressed);
}

// A red disc with a white cross.
void ErrorBoxPicture::drawSign(TCanvas& canvas) const {
    const int left = Margin;
    const int top = Margin;
    canvas.Pen.Color = SignRed;
    canvas.Brush.Color = SignRed;
    canvas.Ellipse(left, top, left + SignSize, top + SignSize);
    canvas.Pen.Color = clWhite;
    constexpr int Inset = 10;
    // Three passes one pixel apart thicken both strokes of the cross.
    for (int shift = -1; shift <= 1; ++shift) {
        canvas.MoveTo(left + Inset + shift, top + Inset);
        canvas.LineTo(left + SignSize - Inset + shift, top + SignSize - Inset);
        canvas.MoveTo(left + SignSize - Inset - 1 + shift, top + Inset);
        canvas.LineTo(left + Inset - 1 + shift, top + SignSize - Inset);
    }
}

void ErrorBoxPicture::drawButton(TCanvas& canvas, bool pressed) const {
    const ScreenRect& b = okButton_;
    canvas.Pen.Color = ButtonEdge;
    canvas.Brush.Color = pressed ? ButtonPressedFace : ButtonFace;
    canvas.Rectangle(b.x, b.y, b.x + b.width, b.y + b.height);
    canvas.Font.Size = FontSize;
    canvas.Font.Color = TextColor;
    // Measured after the font is set, since the label is centred by this size.
    const TextMask label = canvas.TextExtent("OK");
    const int shift = pressed ? 1 : 0;
    canvas.TextOut(b.x + (b.width - label.width) / 2 + shift,
                   b.y + (b.height - label.height) / 2 + shift, "OK");
}

} // namespace zarvok
