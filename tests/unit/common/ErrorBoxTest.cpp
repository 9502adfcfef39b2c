// The picture of the game's own error box: the message's lines, the size and the OK button.
#include "backends/common/ErrorBox.h"
#include "backends/headless/Headless.h"

#include <gtest/gtest.h>

namespace zarvok {
namespace {

// The tests that call wrapMessage pass this size and MaxWidth, and widthOf renders at the same
// size, so the measured widths can be held against the limit the lines were wrapped to.
constexpr int FontSize = 10;
constexpr int MaxWidth = 440;

// The text renderer of the backend the tests are built for.
TextRenderer& text() {
    // A static local is built at the first call and lives until the program ends, so the returned
    // reference stays valid in every test.
    static HeadlessPlatform platform;
    return platform.services().text;
}

int widthOf(const std::string& line) {
    return text().render(line, FontSize, false).width;
}

std::string joined(const std::vector<std::string>& lines, const std::string& separator) {
    std::string all;
    // The separator goes before each line but the first: "a" and "b" with "|" give "a|b", and an
    // empty list gives an empty string.
    for (std::size_t i = 0; i < lines.size(); ++i) all += (i ? separator : "") + lines[i];
    return all;
}

TEST(ErrorBoxTest, AShortMessageIsOneLineAndTheBoxHasRoomForItsButton) {
    const ErrorBoxPicture box("Unknown error", text());
    EXPECT_EQ(box.lines(), std::vector<std::string>{"Unknown error"});
    const ScreenRect ok = box.okButton();
    EXPECT_GT(ok.x, 0);
    EXPECT_LE(ok.x + ok.width, box.width());
    EXPECT_LE(ok.y + ok.height, box.height());
    EXPECT_TRUE(box.onOkButton(ok.x, ok.y));
    // The button's area is half-open: its last pixel is at x + width - 1 and y + height - 1, while
    // y + height is already outside.
    EXPECT_TRUE(box.onOkButton(ok.x + ok.width - 1, ok.y + ok.height - 1));
    EXPECT_FALSE(box.onOkButton(ok.x - 1, ok.y));
    EXPECT_FALSE(box.onOkButton(ok.x, ok.y + ok.height));
}

TEST(ErrorBoxTest, LongMessagesBreakBetweenWordsAndInsideOverlongWordsWithinTheWidth) {
    const std::string path = "/home/player/games/" + std::string(120, 'z') + "/ZARVOK!.TXT";
    const std::string message = "Cannot open \"" + path + "\": File not found";
    const std::vector<std::string> lines = wrapMessage(message, text(), FontSize, MaxWidth);
    ASSERT_GE(lines.size(), 2u);
    for (const std::string& line : lines) EXPECT_LE(widthOf(line), MaxWidth) << line;
    // Nothing is lost: the breaks fall on the spaces between words or inside the long one.
    std::string rejoined;
    for (const std::string& line : lines) rejoined += line;
    std::string withoutSpaces = message;
    // A space at a break belongs to neither line, but spaces within a line stay. Taking the spaces
    // out of both texts makes them comparable wherever the breaks fall.
    std::erase(withoutSpaces, ' ');
    std::erase(rejoined, ' ');
    EXPECT_EQ(rejoined, withoutSpaces);
    // The quoted path starts a line of its own and is not begun in the room left after "open".
    EXPECT_EQ(lines.front(), "Cannot open");
    EXPECT_TRUE(lines.back().ends_with("File not found")) << lines.back();
}

TEST(ErrorBoxTest, TheMessagesOwnLineEndsStartNewLinesAndEmptyLinesStay) {
    EXPECT_EQ(wrapMessage("first\n\nthird", text(), FontSize, MaxWidth),
              (std::vector<std::string>{"first", "", "third"}));
    EXPECT_EQ(joined(wrapMessage("a b c", text(), FontSize, MaxWidth), "|"), "a b c");
}

TEST(ErrorBoxTest, TheDrawnBoxShowsTheMessageAndAPushedInButtonWhenPressed) {
    const ErrorBoxPicture box("File not found", text());
    TCanvas canvas(box.width(), box.height(), text());
    box.draw(canvas, false);
    bool anyGlyph = false;
    // Only the area above the button and from column 60 on is searched, so black pixels of the
    // button or further left cannot pass for message text.
    for (int y = 0; y < box.okButton().y; ++y) {
        for (int x = 60; x < box.width(); ++x)
            anyGlyph = anyGlyph || canvas.Pixels(x, y) == clBlack;
    }
    EXPECT_TRUE(anyGlyph) << "no message text";
    const ScreenRect ok = box.okButton();
    // The face colour is read before the second draw, which paints over the same canvas.
    const TColor face = canvas.Pixels(ok.x + 2, ok.y + 2);
    box.draw(canvas, true);
    EXPECT_NE(canvas.Pixels(ok.x + 2, ok.y + 2), face);
}

} // namespace
} // namespace zarvok
