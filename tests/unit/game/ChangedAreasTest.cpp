// The areas of the picture that drawing reports as changed, and that a window which copies only
// those areas shows the same picture as one that copies all of it.
#include "game/player/Steering.h"
#include "game/state/ShellRules.h"
#include "game/ui/Effects.h"
#include "game/ui/Panel.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace zarvok::test {
namespace {

bool before(const PixelArea& a, const PixelArea& b) {
    return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
}

std::vector<PixelArea> sorted(std::vector<PixelArea> areas) {
    std::sort(areas.begin(), areas.end(), before);
    return areas;
}

std::string describe(const std::vector<PixelArea>& areas) {
    std::string text;
    for (const PixelArea& a : areas) {
        text += "(" + std::to_string(a.left) + ", " + std::to_string(a.top) + ")-(" +
                std::to_string(a.right) + ", " + std::to_string(a.bottom) + ") ";
    }
    return text;
}

long long pixelsIn(const std::vector<PixelArea>& areas) {
    return std::accumulate(areas.begin(), areas.end(), 0LL, [](long long sum, const PixelArea& a) {
        return sum + (long long)a.width() * a.height();
    });
}

PixelArea textCell(TForm1& form, int x, int y, int pointSize, const std::string& text) {
    form.Canvas.Font.Size = pointSize;
    const TextMask cell = form.Canvas.TextExtent(text);
    return {x, y, x + cell.width, y + cell.height};
}

struct DrawingCase {
    const char* what;
    std::function<void(TForm1&)> draw;
    // The areas the window is given for the drawing's last frame.
    std::function<std::vector<PixelArea>(TForm1&)> expected;
};

const DrawingCase Drawings[] = {
    {"a wall square", [](TForm1& f) { f.drawWallSquare(4, 5); },
     [](TForm1&) {
         return std::vector<PixelArea>{{131, 91, 169, 129}};
     }},
    {"a tank step",
     [](TForm1& f) {
         f.S.PlayerX = 121;
         f.S.PlayerY = 80;
         f.S.PlayerDir = DirUp;
         drawPlayerTank(f);
     },
     [](TForm1&) {
         return std::vector<PixelArea>{{131, 90, 171, 130}};
     }},
    {"a shell dot", [](TForm1& f) { drawShellFigure(f, 100, 50, clWhite); },
     [](TForm1&) {
         return std::vector<PixelArea>{{109, 59, 111, 61}};
     }},
    {"an explosion disc and its pacing star", [](TForm1& f) { drawExplosion(f, 200, 150, 5); },
     [](TForm1& f) {
         const int half = 5 + 24; // the last of the 25 discs
         return std::vector<PixelArea>{{200 - half, 150 - half, 200 + half, 150 + half},
                                       textCell(f, 0, 0, f.Canvas.Font.Size, "*")};
     }},
    {"a panel text", [](TForm1& f) { f.toggleSound(); },
     [](TForm1& f) {
         return std::vector<PixelArea>{textCell(f, 482, 170, 15, soundLine(f.S.SoundOn))};
     }},
    {"a full repaint", [](TForm1& f) { f.FormPaint(); },
     [](TForm1&) {
         return std::vector<PixelArea>{{0, 0, ClientWidth, ClientHeight}};
     }},
};

class ChangedAreasTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        writeLevels({makeLevel({12, 7}, {{3, 7}}, columnSevenCorridor())}, quietEnemies());
    }

    static Settings quietEnemies() {
        Settings settings;
        settings.fireThreshold = "1.5"; // never fires
        settings.enemyHitPoints = "2";  // a strike, then the victory
        return settings;
    }

    const std::vector<std::uint32_t>& shown() const { return platform->presenter.window; }
    const std::vector<std::uint32_t>& drawn() const { return form->Canvas.pixelData(); }
};

TEST_F(ChangedAreasTest, EachDrawingReportsJustTheAreaItTouched) {
    start();
    for (const DrawingCase& c : Drawings) {
        c.draw(*form);
        if (!form->Canvas.changedAreas().empty()) {
            platform->presenter.present(form->Canvas);
            form->Canvas.forgetChanges();
        }
        const std::vector<PixelArea> expected = sorted(c.expected(*form));
        const std::vector<PixelArea> got = sorted(platform->presenter.lastAreas);
        EXPECT_EQ(got, expected) << c.what << ": got " << describe(got) << "expected "
                                 << describe(expected);
    }
}

TEST_F(ChangedAreasTest, AreasNearEachOtherJoinAndTooManyJoinTheNearest) {
    start();
    TCanvas& canvas = form->Canvas;
    canvas.forgetChanges();
    canvas.Rectangle(10, 10, 20, 20);
    canvas.Rectangle(24, 10, 30, 20); // 4 pixels apart: one area
    canvas.Rectangle(100, 10, 110, 20);
    EXPECT_EQ(sorted(canvas.changedAreas()), sorted({{10, 10, 30, 20}, {100, 10, 110, 20}}));
    canvas.Rectangle(-50, 400, 5, 600); // clipped to the picture
    EXPECT_EQ(canvas.changedAreas().back(), (PixelArea{0, 400, 5, ClientHeight}));
    canvas.forgetChanges();
    // A grid of dots too far apart to join: past the limit, each new one joins its neighbour.
    for (int k = 0; k < 40; ++k)
        canvas.Rectangle(20 * k % 600, 30 * (k / 30), 20 * k % 600 + 2, 30 * (k / 30) + 2);
    EXPECT_EQ(canvas.changedAreas().size(), TCanvas::MaxChangedAreas);
    for (int k = 0; k < 40; ++k) {
        const int x = 20 * k % 600;
        const int y = 30 * (k / 30);
        EXPECT_TRUE(std::any_of(canvas.changedAreas().begin(), canvas.changedAreas().end(),
                                [&](const PixelArea& a) {
                                    return a.left <= x && a.top <= y && x + 2 <= a.right &&
                                           y + 2 <= a.bottom;
                                }))
            << "dot " << k << " is in no area";
    }
}

struct DifferenceCase {
    const char* what;
    std::function<void(TCanvas&)> draw;
    std::vector<PixelArea> expected; // what the window is sent
};

// A canvas of black with a white square at (100, 100)-(140, 140) is what the window shows.
const DifferenceCase Differences[] = {
    {"the same square drawn again",
     [](TCanvas& c) {
         c.Brush.Color = c.Pen.Color = clWhite;
         c.Rectangle(100, 100, 140, 140);
     },
     {}},
    {"one pixel of a larger drawing",
     [](TCanvas& c) {
         c.Brush.Color = c.Pen.Color = clWhite;
         c.Rectangle(100, 100, 140, 140);
         c.Pen.Color = clRed;
         c.Rectangle(120, 130, 121, 131);
     },
     {{120, 130, 121, 131}}},
    {"two corners apart in one drawing",
     [](TCanvas& c) {
         c.Pen.Color = clWhite;
         c.Brush.Color = clRed;
         c.Rectangle(100, 100, 140, 140); // the outline stays, the inside turns red
     },
     {{101, 101, 139, 139}}},
    {"a square moved one pixel right",
     [](TCanvas& c) {
         c.Brush.Color = c.Pen.Color = clBlack;
         c.Rectangle(100, 100, 140, 140);
         c.Brush.Color = c.Pen.Color = clWhite;
         c.Rectangle(101, 100, 141, 140);
     },
     {{100, 100, 141, 140}}},
    {"two drawings far apart, one unchanged",
     [](TCanvas& c) {
         c.Brush.Color = c.Pen.Color = clWhite;
         c.Rectangle(100, 100, 140, 140);
         c.Rectangle(300, 300, 302, 302);
     },
     {{300, 300, 302, 302}}},
};

TEST_F(ChangedAreasTest, TheWindowIsSentOnlyThePixelsThatDifferFromWhatItShows) {
    start();
    TCanvas& canvas = form->Canvas;
    for (const DifferenceCase& c : Differences) {
        canvas.Brush.Color = canvas.Pen.Color = clBlack;
        canvas.Rectangle(0, 0, ClientWidth, ClientHeight);
        canvas.Brush.Color = canvas.Pen.Color = clWhite;
        canvas.Rectangle(100, 100, 140, 140);
        ShownPicture shownPicture;
        shownPicture.showWhole(canvas);
        canvas.forgetChanges();
        c.draw(canvas);
        EXPECT_EQ(sorted(shownPicture.changes(canvas)), sorted(c.expected))
            << c.what << ": got " << describe(shownPicture.changes(canvas));
    }
}

TEST_F(ChangedAreasTest, BeforeAnythingIsShownEveryChangedAreaIsSentAndThenOnlyDifferences) {
    start();
    TCanvas& canvas = form->Canvas;
    canvas.forgetChanges();
    canvas.Brush.Color = canvas.Pen.Color = clWhite;
    canvas.Rectangle(10, 10, 20, 20);
    ShownPicture shownPicture;
    EXPECT_EQ(shownPicture.changes(canvas), canvas.changedAreas()) << "nothing shown yet";
    EXPECT_TRUE(shownPicture.changes(canvas).empty()) << "the same areas a second time";
}

// A game in which the player drives up the corridor, fires, strikes the enemy (an
// explosion of 25 paced frames) and wins: after every event, the window that copied only the
// changed areas shows exactly the picture, and almost every timer event changes a small part.
TEST_F(ChangedAreasTest, AWindowShowingOnlyTheChangesShowsThePictureThroughAWholeGame) {
    platform->presenter.keepsDifferencesWindow = true;
    start();
    ASSERT_EQ(shown(), drawn()) << "after the opening";
    newGame();
    const std::uint16_t keys[] = {vk::Up, vk::Up};
    std::size_t nextKey = 0;
    int largeEvents = 0; // timer events that change more than a tenth of the picture
    long long touchedPixels = 0;
    long long differingPixels = 0;
    int events = 0;
    for (; events < 3000 && state().Message2 != "Victory !"; ++events) {
        if (events % 40 == 0 && nextKey < std::size(keys)) key(keys[nextKey++]);
        if (events >= 150 && events % 25 == 0) key(vk::Space);
        ASSERT_EQ(shown(), drawn()) << "after the keys before event " << events;
        if (ticks(1) == 0) break;
        ASSERT_EQ(shown(), drawn()) << "after timer event " << events;
        ASSERT_EQ(platform->presenter.differencesWindow, drawn())
            << "sent only the differences, after timer event " << events;
        const long long changed = pixelsIn(platform->presenter.lastAreas);
        largeEvents += changed > ClientWidth * ClientHeight / 10;
        touchedPixels += changed;
        differingPixels += pixelsIn(platform->presenter.lastDifferingAreas);
    }
    EXPECT_EQ(state().Message2, "Victory !") << "after " << events << " events";
    EXPECT_GE(events, 200);
    // The strike and the victory repaint the panel, and with it the whole picture; every
    // other event changes a few tanks and shells.
    EXPECT_LE(largeEvents, 2);
    // Tanks drawn again where they stood and repainted panels change few pixels.
    EXPECT_LT(differingPixels, touchedPixels / 2)
        << differingPixels << " of " << touchedPixels << " touched pixels differed";
}

} // namespace
} // namespace zarvok::test
