// The status panel, the opening, the game clock and the pacing delay.
#include "support/GameFixture.h"

namespace zarvok::test {
namespace {

// Checks what the game draws in its side panel and how it counts time, by reading back canvas
// pixels, state fields and the platform's recorded frames and sounds. The tests first write level
// files and start the game, then set state fields by hand and run a single form method or a paint.
// Expected text is drawn on a separate canvas and compared pixel by pixel, so no reference images
// are needed. Time comes from the platform's settable clock and counter, which makes the seconds
// and the delay repeatable.
class PanelTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Cell n starts at field (n - 2) * 40, so the player in row 12, column 7 stands at (200,
        // 400) and the enemy in row 2, column 2 at (0, 0). The opening and repaint tests depend on
        // these places.
        writeLevels(std::vector<LevelRows>(7, makeLevel({12, 7}, {{2, 2}}, {{6, 6}})));
    }

    // Whether the text's glyphs are drawn at (x, y) in this colour: the glyph pixels of the
    // text drawn there alone must match the canvas's pixels exactly.
    bool textAt(int x, int y, const std::string& text, int size, bool bold, TColor colour) {
        TCanvas probe(ClientWidth, ClientHeight, platform->services().text);
        probe.Font.Size = size;
        probe.Font.Bold = bold;
        probe.Font.Color = colour;
        probe.Brush.Color = clBlack;
        probe.TextOut(x, y, text);
        // Measured while the probe still holds the wanted size and weight, as the extent depends
        // on the font.
        const TextMask mask = probe.TextExtent(text);
        int glyphs = 0;
        for (int py = y; py < y + mask.height; ++py)
            for (int px = x; px < x + mask.width; ++px) {
                // The whole text box is compared, background included, so leftovers of an older
                // text between the letters also fail.
                if (probe.Pixels(px, py) != pixel(px, py)) return false;
                glyphs += probe.Pixels(px, py) == colour;
            }
        // Blank or empty text would match a black area trivially, so at least one pixel in the
        // exact colour is required.
        return glyphs > 0;
    }
};

TEST_F(PanelTest, EveryLineOfThePanelAtItsPlace) {
    start();
    state().Message1 = "Game over.";
    state().Message2 = "Victory !";
    state().SecondsText = "125";
    state().PlayerLives = -56;
    form->run26();
    EXPECT_TRUE(textAt(482, 20, "Zarvok ! (7)", 16, true, DefaultActiveCaptionColor));
    EXPECT_TRUE(textAt(482, 60, "Level: 1", 15, false, clAqua));
    EXPECT_TRUE(textAt(482, 80, "(PgUp,PgDn)", 13, false, clAqua));
    EXPECT_TRUE(textAt(482, 110, "Enter -", 15, false, clAqua));
    EXPECT_TRUE(textAt(482, 130, "New game !", 15, false, clAqua));
    EXPECT_TRUE(textAt(482, 170, "S - sound on  ", 15, false, clAqua));
    EXPECT_TRUE(textAt(482, 210, "Esc - exit", 15, false, clAqua));
    EXPECT_TRUE(textAt(482, 250, "Live: -56", 15, false, clAqua));
    EXPECT_TRUE(textAt(482, 295, "Game over.", 15, false, clLime));
    EXPECT_TRUE(textAt(482, 332, "Victory !", 15, false, clLime));
    EXPECT_TRUE(textAt(482, 380, "Seconds:", 15, false, clFuchsia));
    // The panel puts three blanks before SecondsText, which shifts the digits right.
    EXPECT_TRUE(textAt(482, 410, "   125", 15, false, clFuchsia));
    // What the panel leaves set for the lines drawn later without it.
    EXPECT_EQ(form->Canvas.Font.Size, 15);
    EXPECT_FALSE(form->Canvas.Font.Bold);
    EXPECT_EQ(form->Canvas.Font.Color, clAqua);
    EXPECT_EQ(form->Canvas.Brush.Color, clBlack);
    EXPECT_EQ(form->Canvas.Pen.Color, clMaroon);
}

// The title takes the colour the backend gives active captions (Windows gives the system's).
TEST_F(PanelTest, TheTitleTakesTheBackendsCaptionColour) {
    constexpr TColor SystemCaption = rgb(10, 36, 106);
    platform->drawing.activeCaptionColor = SystemCaption;
    start();
    form->run26();
    EXPECT_TRUE(textAt(482, 20, "Zarvok ! (7)", 16, true, SystemCaption));
}

TEST_F(PanelTest, FrameAndSeparators) {
    start();
    // The pacing delay's black star at (0, 0) covers the frame's top-left corner.
    EXPECT_EQ(pixel(5, 300), clMaroon);
    EXPECT_EQ(pixel(619, 454), clMaroon);
    EXPECT_EQ(pixel(620, 200), clBlack);
    EXPECT_EQ(pixel(455, 200), clMaroon);
    EXPECT_EQ(pixel(300, 8), clMaroon);
    EXPECT_EQ(pixel(300, 455), clBlack);
    // Each separator must start at x 461 and end at x 612; the black neighbours at 460 and 613
    // catch a line one pixel too long.
    for (int y : {56, 108, 162, 202, 244}) {
        EXPECT_EQ(pixel(460, y), clBlack) << y;
        EXPECT_EQ(pixel(461, y), clMaroon) << y;
        EXPECT_EQ(pixel(612, y), clMaroon) << y;
        EXPECT_EQ(pixel(613, y), clBlack) << y;
    }
}

TEST_F(PanelTest, EveryPanelTextFitsInsideThePanelFrame) {
    start();
    TCanvas& canvas = form->Canvas;
    const struct {
        std::string text;
        int size;
        bool bold;
    } lines[] = {
        {"Zarvok ! (12)", 16, true}, {"Level: 12", 15, false},      {"(PgUp,PgDn)", 13, false},
        {"New game !", 15, false},   {"S - sound off ", 15, false}, {"Esc - exit", 15, false},
        {"Live: -128", 15, false},   {"Game over.", 15, false},     {"   * 86399 *", 15, false}};
    for (const auto& line : lines) {
        canvas.Font.Size = line.size;
        canvas.Font.Bold = line.bold;
        // Text starting at 482 may be at most 137 pixels wide: its last pixel is then 618, just
        // short of the frame line at 619.
        EXPECT_LE(482 + canvas.TextExtent(line.text).width, 619) << line.text;
    }
    canvas.Font.Size = 13;
    canvas.Font.Bold = true;
    EXPECT_LE(10 + canvas.TextExtent("Zarvok!   arrows steer, Space fires, Enter starts").width,
              ClientWidth);
}

TEST_F(PanelTest, EmptyMessagesLeaveTheirPlaceBlack) {
    start();
    // The area spans both message lines, at y 295 and 332. ASSERT stops at the first wrong pixel
    // instead of reporting up to 7670 of them.
    for (int x = 482; x < 600; ++x)
        for (int y = 295; y < 360; ++y) ASSERT_EQ(pixel(x, y), clBlack);
}

TEST_F(PanelTest, OpeningShowsTheLevelHoldsAndPlaysTheSoundTwice) {
    start(false);
    // This value stands until the first paint has shown the opening; the real folder then replaces
    // it.
    EXPECT_EQ(state().GameDir, "be*gin");
    EXPECT_EQ(platform->sound.log, (std::vector<std::string>{"open BOMB.WAV", "play BOMB.WAV"}));
    state().SoundOn = 0; // the opening sound ignores the switch
    platform->paint(*form);
    EXPECT_EQ(platform->presenter.frames, 170);
    EXPECT_EQ(platform->sound.log.back(), "play BOMB.WAV");
    // Open, play, play: the second play reuses the sound already opened.
    EXPECT_EQ(platform->sound.log.size(), 3u);
    EXPECT_EQ(state().GameDir, folder.string());
    EXPECT_NE(pixel(formX(200 + 20), formY(400 + 20)), clBlack) << "player drawn";
    EXPECT_NE(pixel(formX(20), formY(20)), clBlack) << "enemy drawn";
    platform->paint(*form); // a later paint holds nothing
    EXPECT_EQ(platform->presenter.frames, 170);
}

TEST_F(PanelTest, RepaintWhileStoppedPutsTheLevelBack) {
    start();
    state().PlayerX = 40;
    state().EnemyCount = 0;
    state().PlayerLives = 1;
    platform->paint(*form);
    EXPECT_EQ(state().PlayerX, 200);
    EXPECT_EQ(state().EnemyCount, 1);
    EXPECT_EQ(state().PlayerLives, 3);
    // With Stopped at 0 the same paint must leave the moved player alone, where above it reset
    // position, enemies and lives.
    state().Stopped = 0;
    state().PlayerX = 40;
    platform->paint(*form);
    EXPECT_EQ(state().PlayerX, 40) << "a paint during a game only redraws panel and walls";
}

class ClockTest : public GameFixture {};

// The same method starts and ends the count: run07 with Stopped at 0 takes the begin time, and
// with Stopped at 1 it writes the difference. An end earlier than the begin counts as the next
// day, so 23:59:50 to 0:00:10 gives 10 + 10 = 20. Equal times give 0, not a full day.
TEST_F(ClockTest, SecondsOfAGame) {
    writeLevels({makeLevel({12, 7}, {})});
    start(false);
    const struct {
        TimeOfDay begin, end;
        const char* expected;
    } cases[] = {
        {{10, 0, 0}, {10, 2, 5}, "125"},    {{9, 5, 7}, {9, 5, 7}, "0"},
        {{23, 59, 50}, {0, 0, 10}, "20"},   {{23, 59, 50}, {1, 0, 10}, "3620"},
        {{0, 0, 0}, {23, 59, 59}, "86399"},
    };
    for (const auto& c : cases) {
        state().Stopped = 0;
        platform->clock.time = c.begin;
        form->run07();
        EXPECT_EQ(state().SecondsText, " 0");
        state().Stopped = 1;
        platform->clock.time = c.end;
        form->run07();
        EXPECT_EQ(state().SecondsText, c.expected);
    }
}

TEST_F(ClockTest, PacingDelayDrawCounts) {
    writeLevels({makeLevel({12, 7}, {})});
    const struct {
        std::int64_t sample;
        int draws;
    } cases[] = {{1'599'999'999'999, 0},
                 {1'600'000'000'000, 1},
                 {3'200'000'000'000, 2},
                 {8'000'000'000'000, 3},
                 {17 * 1'600'000'000'000, 10}};
    for (const auto& c : cases) {
        // Set before start(), and the game is started anew for each case, so every count belongs
        // to its own sample.
        platform->clock.counterSample = c.sample;
        start(false);
        // Drops frames presented during the start, leaving only those of run29.
        platform->presenter.frames = 0;
        form->run29();
        EXPECT_EQ(platform->presenter.frames, c.draws) << c.sample;
        // Checked for the case with no draws too: the font turns black even then.
        EXPECT_EQ(form->Canvas.Font.Color, clBlack);
    }
}

} // namespace
} // namespace zarvok::test
