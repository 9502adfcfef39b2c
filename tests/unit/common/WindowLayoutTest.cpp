// The page's layout: the picture as large as fits at any scale, and clicks mapped back to the
// picture pixel under them at a fractional scale.
#include "backends/common/WindowLayout.h"

#include <gtest/gtest.h>

namespace zarvok {
namespace {

// The game's picture size.
constexpr int PictureWidth = 626;
constexpr int PictureHeight = 489;

struct FillCase {
    int windowWidth;
    int windowHeight;
    PictureLayout expected;
};

class FillPictureTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillPictureTest, FitsTheLargestPictureAtAnyScaleAndCentresIt) {
    const FillCase c = GetParam();
    const PictureLayout layout =
        fillPicture(c.windowWidth, c.windowHeight, PictureWidth, PictureHeight);
    EXPECT_EQ(layout.x, c.expected.x);
    EXPECT_EQ(layout.y, c.expected.y);
    EXPECT_EQ(layout.width, c.expected.width);
    EXPECT_EQ(layout.height, c.expected.height);
    EXPECT_EQ(layout.pictureWidth, PictureWidth);
    EXPECT_EQ(layout.pictureHeight, PictureHeight);
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, FillPictureTest,
    ::testing::Values(FillCase{626, 489, {0, 0, 626, 489}},       // the picture's own size
                      FillCase{1252, 978, {0, 0, 1252, 978}},     // exactly twice
                      FillCase{1251, 978, {0, 0, 1251, 977}},     // one short of twice
                      FillCase{1920, 905, {381, 0, 1158, 905}},   // a wide screen: height limits
                      FillCase{1000, 770, {7, 0, 985, 770}},      // 1.57x, not 1x
                      FillCase{939, 1000, {0, 133, 939, 733}},    // 1.5x, width limits
                      FillCase{3000, 2000, {220, 0, 2560, 2000}}, // past four times
                      FillCase{313, 489, {0, 122, 313, 244}},     // narrower: fractional
                      FillCase{626, 200, {185, 0, 256, 200}},     // lower: fractional
                      FillCase{1, 1, {0, 0, 1, 1}}));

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

TEST(FillPictureTest, AtAFractionalScaleEveryWindowPixelShowsThePicturePixelItCovers) {
    const PictureLayout layout = fillPicture(939, 1000, PictureWidth, PictureHeight); // 1.5x
    struct Case {
        int windowX, windowY;
        bool inside;
        int pictureX, pictureY;
    };
    const Case cases[] = {
        {0, 133, true, 0, 0},    {1, 134, true, 0, 0},       {2, 135, true, 1, 1},
        {3, 136, true, 2, 2},    {706, 468, true, 470, 223}, {938, 865, true, 625, 488},
        {939, 500, false, 0, 0}, {500, 132, false, 0, 0},    {500, 866, false, 0, 0},
    };
    for (const Case& c : cases) {
        int x = -1;
        int y = -1;
        EXPECT_EQ(layout.toPicture(c.windowX, c.windowY, x, y), c.inside)
            << c.windowX << ", " << c.windowY;
        if (c.inside) {
            EXPECT_EQ(x, c.pictureX) << c.windowX;
            EXPECT_EQ(y, c.pictureY) << c.windowY;
        }
    }
    // Above 1x no picture pixel is skipped: each column and row is under at least one window
    // pixel, and the window's pixels that show it are those toWindow gives for it.
    int lastX = -1;
    for (int windowX = layout.x; windowX < layout.x + layout.width; ++windowX) {
        int x = -1;
        int y = -1;
        ASSERT_TRUE(layout.toPicture(windowX, layout.y, x, y));
        ASSERT_TRUE(x == lastX || x == lastX + 1) << windowX;
        const PixelArea shown = layout.toWindow(PixelArea{x, y, x + 1, y + 1});
        ASSERT_TRUE(windowX >= shown.left && windowX < shown.right) << windowX;
        lastX = x;
    }
    EXPECT_EQ(lastX, PictureWidth - 1);
}

} // namespace
} // namespace zarvok
