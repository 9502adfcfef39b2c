// Presenting the picture into a window surface: a present of just the changed areas leaves the
// surface as a whole present would, at the picture's size and at twice it; and where picture
// areas land in the window.
#include "backends/sdl/SdlPresent.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zarvok {
namespace {

constexpr int PictureWidth = 626;
constexpr int PictureHeight = 489;

class NoText final : public TextRenderer {
  public:
    TextMask render(std::string_view, int, bool) override { return {}; }
};

// A window surface of the given size in the format X11 window surfaces have.
SDL_Surface* windowSurface(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
}

bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y) {
        const auto* rowA = static_cast<const Uint8*>(a->pixels) + std::ptrdiff_t(y) * a->pitch;
        const auto* rowB = static_cast<const Uint8*>(b->pixels) + std::ptrdiff_t(y) * b->pitch;
        if (std::memcmp(rowA, rowB, std::size_t(a->w) * 4) != 0) return false;
    }
    return true;
}

// Some drawing of each kind the game does, spread over the picture.
void drawSomething(TCanvas& canvas, int step) {
    canvas.Pen.Color = clMaroon;
    canvas.Brush.Color = clOlive;
    canvas.Rectangle(11 + step, 91, 49 + step, 129);
    canvas.Pen.Color = clRed;
    canvas.Brush.Color = clRed;
    canvas.Ellipse(200 - step, 150 - step, 200 + step, 150 + step);
    canvas.Pen.Color = clWhite;
    canvas.Ellipse(400 + step, 300, 402 + step, 302);
    canvas.MoveTo(461, 56 + step);
    canvas.LineTo(613, 56 + step);
    canvas.Pen.Color = clLime;
    canvas.Rectangle(620, 480, 700, 700); // clipped at the picture's corner
}

struct ScaleCase {
    int windowWidth;
    int windowHeight;
};

class PresentChangesTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(PresentChangesTest, LeavesTheSurfaceAsAWholePresentWould) {
    const ScaleCase c = GetParam();
    NoText text;
    TCanvas canvas(PictureWidth, PictureHeight, text);
    const PictureLayout layout =
        fitPicture(c.windowWidth, c.windowHeight, PictureWidth, PictureHeight);
    SDL_Surface* byChanges = windowSurface(c.windowWidth, c.windowHeight);
    SDL_Surface* whole = windowSurface(c.windowWidth, c.windowHeight);
    ASSERT_TRUE(byChanges && whole);
    drawPicture(byChanges, layout, canvas, true);
    canvas.forgetChanges();
    for (int step = 1; step <= 30; ++step) {
        drawSomething(canvas, step);
        const std::vector<SDL_Rect> updated = drawPicture(byChanges, layout, canvas, false);
        ASSERT_FALSE(updated.empty());
        if (layout.wholeFactor()) {
            for (const SDL_Rect& r : updated)
                EXPECT_LT(r.w * r.h, layout.width * layout.height / 4) << "step " << step;
        }
        canvas.forgetChanges();
        drawPicture(whole, layout, canvas, true);
        ASSERT_TRUE(samePixels(byChanges, whole)) << "after step " << step;
    }
    EXPECT_TRUE(drawPicture(byChanges, layout, canvas, false).empty()) << "nothing changed";
    SDL_FreeSurface(byChanges);
    SDL_FreeSurface(whole);
}

INSTANTIATE_TEST_SUITE_P(Windows, PresentChangesTest,
                         ::testing::Values(ScaleCase{626, 489},   // 1x
                                           ScaleCase{1252, 978},  // 2x
                                           ScaleCase{1300, 1000}, // 2x, centred
                                           ScaleCase{400, 300}),  // fractional: always whole
                         [](const auto& test) {
                             return std::to_string(test.param.windowWidth) + "x" +
                                    std::to_string(test.param.windowHeight);
                         });

TEST(PictureLayoutTest, MapsPictureAreasToTheWindowPixelsThatShowThem) {
    struct Case {
        int windowWidth, windowHeight;
        PixelArea area;
        PixelArea expected;
    };
    const Case cases[] = {
        {626, 489, {10, 20, 50, 60}, {10, 20, 50, 60}},      // 1x
        {1252, 978, {10, 20, 50, 60}, {20, 40, 100, 120}},   // 2x
        {1300, 1000, {0, 0, 626, 489}, {24, 11, 1276, 989}}, // 2x, centred
        {313, 489, {1, 1, 3, 3}, {0, 122, 2, 124}},          // half: rounded outward
        {313, 489, {0, 0, 626, 489}, {0, 122, 313, 366}},    // half: the whole picture
    };
    for (const Case& c : cases) {
        const PictureLayout layout =
            fitPicture(c.windowWidth, c.windowHeight, PictureWidth, PictureHeight);
        EXPECT_EQ(layout.toWindow(c.area), c.expected) << c.windowWidth << "x" << c.windowHeight;
    }
}

} // namespace
} // namespace zarvok
