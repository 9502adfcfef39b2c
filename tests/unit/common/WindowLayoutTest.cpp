// Where a window puts the picture by each rule (whole factors, or as large as fits at any scale),
// and clicks mapped back to the picture pixel under them at a fractional scale.
#include "backends/common/WindowLayout.h"

#include <gtest/gtest.h>

namespace zarvok {
namespace {

// The game's picture size.
constexpr int PictureWidth = 626;
constexpr int PictureHeight = 489;

using Layout = PictureLayout (*)(int windowWidth, int windowHeight, int pictureWidth,
                                 int pictureHeight);

struct LayoutCase {
    Layout layout;
    int windowWidth;
    int windowHeight;
    PictureLayout expected;
};

class WindowLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WindowLayoutTest, PlacesTheLargestPictureItsRuleFitsAndCentresIt) {
    const LayoutCase c = GetParam();
    const PictureLayout layout =
        c.layout(c.windowWidth, c.windowHeight, PictureWidth, PictureHeight);
    EXPECT_EQ(layout.x, c.expected.x);
    EXPECT_EQ(layout.y, c.expected.y);
    EXPECT_EQ(layout.width, c.expected.width);
    EXPECT_EQ(layout.height, c.expected.height);
    EXPECT_EQ(layout.pictureWidth, PictureWidth);
    EXPECT_EQ(layout.pictureHeight, PictureHeight);
}

// The largest whole factor that fits, else fractionally: the desktop's and Windows' rule.
INSTANTIATE_TEST_SUITE_P(
    FitPicture, WindowLayoutTest,
    ::testing::Values(LayoutCase{fitPicture, 626, 489, {0, 0, 626, 489}},       // own size
                      LayoutCase{fitPicture, 1252, 978, {0, 0, 1252, 978}},     // exactly twice
                      LayoutCase{fitPicture, 1300, 978, {24, 0, 1252, 978}},    // twice, wider
                      LayoutCase{fitPicture, 1252, 1000, {0, 11, 1252, 978}},   // twice, taller
                      LayoutCase{fitPicture, 2000, 1000, {374, 11, 1252, 978}}, // height limits
                      LayoutCase{fitPicture, 1251, 978, {312, 244, 626, 489}},  // one short of 2x
                      LayoutCase{fitPicture, 313, 489, {0, 122, 313, 244}},     // narrower
                      LayoutCase{fitPicture, 626, 200, {185, 0, 256, 200}},     // lower
                      LayoutCase{fitPicture, 1, 1, {0, 0, 1, 1}}));

// As large as fits at any scale: the page's rule.
INSTANTIATE_TEST_SUITE_P(
    FillPicture, WindowLayoutTest,
    ::testing::Values(LayoutCase{fillPicture, 626, 489, {0, 0, 626, 489}},       // own size
                      LayoutCase{fillPicture, 1252, 978, {0, 0, 1252, 978}},     // exactly twice
                      LayoutCase{fillPicture, 1251, 978, {0, 0, 1251, 977}},     // one short of 2x
                      LayoutCase{fillPicture, 1920, 905, {381, 0, 1158, 905}},   // a wide screen
                      LayoutCase{fillPicture, 1000, 770, {7, 0, 985, 770}},      // 1.57x, not 1x
                      LayoutCase{fillPicture, 939, 1000, {0, 133, 939, 733}},    // 1.5x, by width
                      LayoutCase{fillPicture, 3000, 2000, {220, 0, 2560, 2000}}, // past 4x
                      LayoutCase{fillPicture, 313, 489, {0, 122, 313, 244}},     // narrower
                      LayoutCase{fillPicture, 626, 200, {185, 0, 256, 200}},     // lower
                      LayoutCase{fillPicture, 1, 1, {0, 0, 1, 1}}));

TEST(FillPictureTest, MeetsTheWholeFactorRuleWhereAWholeFactorFillsTheWindow) {
    for (const int factor : {1, 2, 3}) {
        const PictureLayout filled =
            fillPicture(PictureWidth * factor, PictureHeight * factor, PictureWidth, PictureHeight);
        const PictureLayout fitted =
            fitPicture(PictureWidth * factor, PictureHeight * factor, PictureWidth, PictureHeight);
        EXPECT_EQ(filled.width, fitted.width) << factor;
        EXPECT_EQ(filled.height, fitted.height) << factor;
        EXPECT_TRUE(filled.wholeFactor()) << factor;
    }
    EXPECT_FALSE(fillPicture(1000, 770, PictureWidth, PictureHeight).wholeFactor());
}

TEST(PictureLayoutTest, MapsWindowPixelsBackToPicturePixelsAtWholeAndFractionalScales) {
    const PictureLayout twice = fitPicture(1300, 978, PictureWidth, PictureHeight); // 2x at x 24
    const PictureLayout half = fillPicture(939, 1000, PictureWidth, PictureHeight); // 1.5x at y 133
    struct Case {
        const PictureLayout& layout;
        int windowX, windowY;
        bool inside;
        int pictureX, pictureY;
    };
    const Case cases[] = {
        {twice, 24, 0, true, 0, 0},       {twice, 25, 1, true, 0, 0},
        {twice, 26, 3, true, 1, 1},       {twice, 1275, 977, true, 625, 488},
        {twice, 23, 10, false, 0, 0},     {twice, 1276, 10, false, 0, 0},
        {twice, 100, 978, false, 0, 0},   {twice, 100, -1, false, 0, 0},
        {half, 0, 133, true, 0, 0},       {half, 1, 134, true, 0, 0},
        {half, 2, 135, true, 1, 1},       {half, 3, 136, true, 2, 2},
        {half, 706, 468, true, 470, 223}, {half, 938, 865, true, 625, 488},
        {half, 939, 500, false, 0, 0},    {half, 500, 132, false, 0, 0},
        {half, 500, 866, false, 0, 0},
    };
    for (const Case& c : cases) {
        int x = -1;
        int y = -1;
        EXPECT_EQ(c.layout.toPicture(c.windowX, c.windowY, x, y), c.inside)
            << c.windowX << ", " << c.windowY;
        if (c.inside) {
            EXPECT_EQ(x, c.pictureX) << c.windowX;
            EXPECT_EQ(y, c.pictureY) << c.windowY;
        }
    }
}

// Below 1x every window pixel shows a pixel of the picture; above it no picture pixel is skipped
// and each window pixel lies among those toWindow gives for the picture pixel it shows.
TEST(PictureLayoutTest, EveryWindowPixelOfAFractionalPictureShowsThePicturePixelItCovers) {
    for (const PictureLayout& layout : {fitPicture(313, 489, PictureWidth, PictureHeight),
                                        fillPicture(939, 1000, PictureWidth, PictureHeight)}) {
        int lastX = -1;
        for (int windowY = layout.y; windowY < layout.y + layout.height; ++windowY) {
            for (int windowX = layout.x; windowX < layout.x + layout.width; ++windowX) {
                int x = -1;
                int y = -1;
                ASSERT_TRUE(layout.toPicture(windowX, windowY, x, y));
                ASSERT_TRUE(x >= 0 && x < PictureWidth && y >= 0 && y < PictureHeight)
                    << x << ", " << y;
                const PixelArea shown = layout.toWindow(PixelArea{x, y, x + 1, y + 1});
                ASSERT_TRUE(windowX >= shown.left && windowX < shown.right) << windowX;
                ASSERT_TRUE(windowY >= shown.top && windowY < shown.bottom) << windowY;
                if (windowY == layout.y && layout.width > PictureWidth) {
                    ASSERT_TRUE(x == lastX || x == lastX + 1) << windowX;
                    lastX = x;
                }
            }
        }
        if (layout.width > PictureWidth) {
            EXPECT_EQ(lastX, PictureWidth - 1);
        }
    }
}

} // namespace
} // namespace zarvok
