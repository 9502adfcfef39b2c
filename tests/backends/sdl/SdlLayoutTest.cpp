// Where the window puts the picture, how clicks map back to it, and when the timer fires.
#include "backends/common/WindowLayout.h"
#include "core/loop/TimerSchedule.h"

#include <gtest/gtest.h>

namespace zarvok {
namespace {

// The game's picture size.
constexpr int ClientWidth = 626;
constexpr int ClientHeight = 489;

// The four expected numbers are left edge, top edge, width and height in window pixels, in the
// order the brace lists fill them.
struct LayoutCase {
    int windowWidth;
    int windowHeight;
    PictureLayout expected;
};

class FitPictureTest : public ::testing::TestWithParam<LayoutCase> {};

// The whole factor is the smaller of the two integer quotients: for 2000 x 1000, 2000 / 626 gives
// 3 and 1000 / 489 gives 2, so the picture is 1252 x 978 at ((2000 - 1252) / 2, (1000 - 978) / 2)
// = (374, 11).
TEST_P(FitPictureTest, ScalesByTheLargestWholeFactorThatFitsElseFractionallyAndCentres) {
    const LayoutCase c = GetParam();
    const PictureLayout layout =
        fitPicture(c.windowWidth, c.windowHeight, ClientWidth, ClientHeight);
    EXPECT_EQ(layout.x, c.expected.x);
    EXPECT_EQ(layout.y, c.expected.y);
    EXPECT_EQ(layout.width, c.expected.width);
    EXPECT_EQ(layout.height, c.expected.height);
}

// Odd remainders truncate: 1251 - 626 = 625 gives a left edge of 312. Below factor 1 the tighter
// side sets the scale: at 626 x 200 the width is 626 * 200 / 489 = 256. In the 1 x 1 window the
// scaled height would be under one pixel, yet 1 is expected, so neither side may shrink to
// nothing.
INSTANTIATE_TEST_SUITE_P(
    WindowSizes, FitPictureTest,
    ::testing::Values(LayoutCase{626, 489, {0, 0, 626, 489}},       // the picture's own size
                      LayoutCase{1252, 978, {0, 0, 1252, 978}},     // exactly twice
                      LayoutCase{1300, 978, {24, 0, 1252, 978}},    // twice, wider window
                      LayoutCase{1252, 1000, {0, 11, 1252, 978}},   // twice, taller window
                      LayoutCase{2000, 1000, {374, 11, 1252, 978}}, // height limits to 2
                      LayoutCase{1251, 978, {312, 244, 626, 489}},  // one short of twice
                      LayoutCase{313, 489, {0, 122, 313, 244}},     // narrower: fractional
                      LayoutCase{626, 200, {185, 0, 256, 200}},     // lower: fractional
                      LayoutCase{1, 1, {0, 0, 1, 1}}));

TEST(PictureLayoutTest, MapsWindowPixelsBackToPicturePixels) {
    const PictureLayout twice =
        fitPicture(1300, 978, ClientWidth, ClientHeight); // factor 2 at x = 24
    struct Case {
        int windowX, windowY;
        bool inside;
        int pictureX, pictureY;
    };
    // The outside points lie one pixel beyond each edge: the picture covers columns 24 to 1275 and
    // rows 0 to 977. Left and top need testing before the division, since (23 - 24) / 2 truncates
    // to 0 and would pass for picture column 0.
    const Case cases[] = {
        {24, 0, true, 0, 0},         {25, 1, true, 0, 0},    {26, 3, true, 1, 1},
        {1275, 977, true, 625, 488}, {23, 10, false, 0, 0},  {1276, 10, false, 0, 0},
        {100, 978, false, 0, 0},     {100, -1, false, 0, 0},
    };
    for (const Case& c : cases) {
        int x = -1;
        int y = -1;
        EXPECT_EQ(twice.toPicture(c.windowX, c.windowY, x, y), c.inside)
            << c.windowX << ", " << c.windowY;
        // For a point outside, only the false result is checked; x and y carry no promise there.
        if (c.inside) {
            EXPECT_EQ(x, c.pictureX) << c.windowX;
            EXPECT_EQ(y, c.pictureY) << c.windowY;
        }
    }
}

TEST(PictureLayoutTest, EveryWindowPixelOfAFractionalPictureMapsInsideIt) {
    const PictureLayout small = fitPicture(313, 489, ClientWidth, ClientHeight);
    for (int wy = small.y; wy < small.y + small.height; ++wy) {
        for (int wx = small.x; wx < small.x + small.width; ++wx) {
            int x = -1;
            int y = -1;
            // Asserting ends the test at the first bad pixel; an expectation could report up to
            // 313 * 244 failures.
            ASSERT_TRUE(small.toPicture(wx, wy, x, y));
            ASSERT_TRUE(x >= 0 && x < ClientWidth && y >= 0 && y < ClientHeight) << x << ", " << y;
        }
    }
}

TEST(TimerScheduleTest, ADisabledTimerNeverFalls) {
    TTimer timer;
    TimerSchedule schedule;
    schedule.update(&timer, 1000);
    // A wait of -1 means that no event is pending, as opposed to 0 or more milliseconds.
    EXPECT_EQ(schedule.waitMs(1000), -1);
    EXPECT_FALSE(schedule.due(100000));
    schedule.update(nullptr, 1000);
    EXPECT_FALSE(schedule.due(100000));
}

TEST(TimerScheduleTest, TheFirstEventFallsOneIntervalAfterEnablingThenEveryInterval) {
    TTimer timer;
    timer.Interval = 15;
    timer.Enabled = true;
    TimerSchedule schedule;
    schedule.update(&timer, 1000);
    EXPECT_EQ(schedule.waitMs(1000), 15);
    EXPECT_FALSE(schedule.due(1014));
    EXPECT_TRUE(schedule.due(1015));
    // Woken a little late, the next event keeps to the beat.
    schedule.fired(1017);
    // An update with an unchanged timer must keep the pending event: the next one falls at 1015 +
    // 15 = 1030, 12 ms away, not 15 ms after this call.
    schedule.update(&timer, 1018);
    EXPECT_EQ(schedule.waitMs(1018), 12);
    EXPECT_TRUE(schedule.due(1030));
}

TEST(TimerScheduleTest, EventsMissedDuringALongHandlerAreNotMadeUp) {
    TTimer timer;
    timer.Interval = 15;
    timer.Enabled = true;
    TimerSchedule schedule;
    schedule.update(&timer, 1000);
    schedule.fired(1015); // the handler runs until 1100
    schedule.update(&timer, 1100);
    EXPECT_TRUE(schedule.due(1100)); // one overdue event
    // The beats at 1045, 1060, 1075 and 1090 have passed too, and this one firing has to clear
    // them all.
    schedule.fired(1100);
    schedule.update(&timer, 1101);
    EXPECT_FALSE(schedule.due(1101)); // and no more until one interval later
    EXPECT_TRUE(schedule.due(1115));
}

// Each change to the timer is followed by an update, whose time is where the new interval starts
// counting: enabled at 1050 it falls at 1065, and the change to 30 seen at 1060 replaces that
// event with one at 1090.
TEST(TimerScheduleTest, DisablingStopsAndReenablingOrANewIntervalStartsAfresh) {
    TTimer timer;
    timer.Interval = 15;
    timer.Enabled = true;
    TimerSchedule schedule;
    schedule.update(&timer, 1000);
    timer.Enabled = false;
    schedule.update(&timer, 1005);
    EXPECT_FALSE(schedule.due(1015));
    timer.Enabled = true;
    schedule.update(&timer, 1050);
    EXPECT_FALSE(schedule.due(1064));
    EXPECT_TRUE(schedule.due(1065));
    timer.Interval = 30;
    schedule.update(&timer, 1060);
    EXPECT_FALSE(schedule.due(1089));
    EXPECT_TRUE(schedule.due(1090));
    timer.Interval = 0; // a zero interval never fires
    schedule.update(&timer, 1100);
    EXPECT_FALSE(schedule.due(5000));
}

} // namespace
} // namespace zarvok
