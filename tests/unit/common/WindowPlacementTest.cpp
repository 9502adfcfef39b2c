// Where the window goes on its display, and what the closing of the game's own boxes may do.
#include "backends/common/WindowPlacement.h"
#include "core/loop/BoxAftermath.h"

#include <gtest/gtest.h>

namespace zarvok {
namespace {

// One window to place. The name becomes the end of the test's name, so it must be unique and made
// of letters, digits or underscores. Only the position is listed as expected, since the size must
// come back as it was wanted.
struct PlacementCase {
    const char* name;
    ScreenRect wanted;
    ScreenRect usable;
    int x;
    int y;
};

class PlaceWindowTest : public ::testing::TestWithParam<PlacementCase> {};

// The two axes are settled apart from each other: a window may keep its x while its y moves in or
// is centred.
TEST_P(PlaceWindowTest, KeepsTheWantedPlaceWhenItFitsElseMovesInElseCentres) {
    const PlacementCase c = GetParam();
    const ScreenRect placed = placeWindow(c.wanted, c.usable);
    EXPECT_EQ(placed.x, c.x);
    EXPECT_EQ(placed.y, c.y);
    EXPECT_EQ(placed.width, c.wanted.width);
    EXPECT_EQ(placed.height, c.wanted.height);
}

// The game's frame: 626 by 489 inside, with a 24-pixel title and 1-pixel borders.
constexpr int FrameWidth = 628;
// The height is 489 + 24 + 1, so it counts one border besides the title, while the width counts
// two.
constexpr int FrameHeight = 514;

// ExactFit ends right at the edges: 241 + 628 = 869 and 118 + 514 = 632. Where the frame fits but
// sticks out, it moves just far enough: 600 - 514 = 86, 800 - 628 = 172. Where it is larger than
// the area, half the difference goes to each side and the place turns negative: (480 - 514) / 2 =
// -17. The doubled frame is 1254 by 1003, so its y is 1100 - 1003 = 97.
INSTANTIATE_TEST_SUITE_P(
    Displays, PlaceWindowTest,
    ::testing::Values(
        PlacementCase{
            "RoomyScreen", {241, 118, FrameWidth, FrameHeight}, {0, 0, 1920, 1080}, 241, 118},
        PlacementCase{"ExactFit", {241, 118, FrameWidth, FrameHeight}, {0, 0, 869, 632}, 241, 118},
        PlacementCase{"ShortScreenMovesUpOnly",
                      {241, 118, FrameWidth, FrameHeight},
                      {0, 0, 1024, 600},
                      241,
                      86},
        PlacementCase{"PanelAtTheTopMovesDown",
                      {241, 118, FrameWidth, FrameHeight},
                      {0, 130, 1920, 950},
                      241,
                      130},
        PlacementCase{"NarrowScreenMovesLeftOnly",
                      {241, 118, FrameWidth, FrameHeight},
                      {0, 0, 800, 1080},
                      172,
                      118},
        PlacementCase{"SecondDisplayToTheRight",
                      {241, 118, FrameWidth, FrameHeight},
                      {1920, 0, 1280, 1024},
                      1920,
                      118},
        PlacementCase{"TooLowCentresVertically",
                      {241, 118, FrameWidth, FrameHeight},
                      {0, 0, 1024, 480},
                      241,
                      -17},
        PlacementCase{"TooSmallCentresBothWays",
                      {241, 118, FrameWidth, FrameHeight},
                      {0, 0, 600, 400},
                      -14,
                      -57},
        PlacementCase{"DoubledOnADenseDisplay",
                      {241, 118, 2 * 626 + 2, 2 * 489 + 25},
                      {0, 0, 2560, 1100},
                      241,
                      97}),
    [](const ::testing::TestParamInfo<PlacementCase>& test) { return test.param.name; });

// While a box is open the time plays no part. After closing, the settling time is half-open: its
// last millisecond still counts as the box's, and SettleMs itself does not.
TEST(BoxAftermathTest, AnExposeWhileABoxIsOpenOrJustClosedIsTheBoxs) {
    BoxAftermath aftermath;
    EXPECT_FALSE(aftermath.exposeFromBox(0));
    aftermath.opened();
    EXPECT_TRUE(aftermath.exposeFromBox(5000));
    aftermath.closed(6000);
    EXPECT_TRUE(aftermath.exposeFromBox(6000 + BoxAftermath::SettleMs - 1));
    EXPECT_FALSE(aftermath.exposeFromBox(6000 + BoxAftermath::SettleMs));
}

TEST(BoxAftermathTest, FocusLossDeactivatesOnlyWhenNoBoxIsOpenAndNoneJustClosed) {
    BoxAftermath aftermath;
    EXPECT_EQ(aftermath.focusLost(100), BoxAftermath::FocusLoss::Deactivate);
    aftermath.opened();
    EXPECT_EQ(aftermath.focusLost(200), BoxAftermath::FocusLoss::Ignore);
    aftermath.closed(300);
    // Closing a box plans no check by itself; it takes a focus loss within the settling time, as
    // in the next step.
    EXPECT_FALSE(aftermath.msUntilFocusCheck(300).has_value());
    EXPECT_EQ(aftermath.focusLost(400), BoxAftermath::FocusLoss::CheckWhenSettled);
    EXPECT_EQ(aftermath.focusLost(300 + BoxAftermath::SettleMs),
              BoxAftermath::FocusLoss::Deactivate);
}

TEST(BoxAftermathTest, ALateFocusLossIsCheckedOnceAfterTheLastOfSeveralBoxes) {
    BoxAftermath aftermath;
    aftermath.opened();
    aftermath.closed(1000);
    EXPECT_EQ(aftermath.focusLost(1100), BoxAftermath::FocusLoss::CheckWhenSettled);
    // The check falls due at 1000 + SettleMs, counted from the closing and not from the focus
    // loss, so 100 ms of the wait are already over.
    EXPECT_EQ(aftermath.msUntilFocusCheck(1100), BoxAftermath::SettleMs - 100);
    // A second box opens before the check falls due: no check while it is open.
    aftermath.opened();
    EXPECT_FALSE(aftermath.msUntilFocusCheck(5000).has_value());
    EXPECT_FALSE(aftermath.takeDueFocusCheck(5000));
    // The check put off by the second box is still pending and now counts from this closing,
    // without another focus loss being reported.
    aftermath.closed(5000);
    EXPECT_FALSE(aftermath.takeDueFocusCheck(5000 + BoxAftermath::SettleMs - 1));
    EXPECT_TRUE(aftermath.takeDueFocusCheck(5000 + BoxAftermath::SettleMs));
    // Taking the due check uses it up, so asking again at the same time yields nothing and no
    // further wait is reported.
    EXPECT_FALSE(aftermath.takeDueFocusCheck(5000 + BoxAftermath::SettleMs));
    EXPECT_FALSE(aftermath.msUntilFocusCheck(9000).has_value());
}

} // namespace
} // namespace zarvok
