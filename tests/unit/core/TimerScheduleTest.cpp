// When the form's timer fires, as every backend's loop schedules it.
#include "core/loop/TimerSchedule.h"

#include <gtest/gtest.h>

namespace zarvok {
namespace {

TEST(TimerScheduleTest, ADisabledTimerNeverFalls) {
    TTimer timer;
    TimerSchedule schedule;
    schedule.update(&timer, 1000);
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
    schedule.fired(1002); // the loop began to wait at 1002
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
    schedule.fired(1014); // the handler runs until 1100
    schedule.update(&timer, 1100);
    EXPECT_TRUE(schedule.due(1100)); // one overdue event
    schedule.fired(1100);
    schedule.update(&timer, 1101);
    EXPECT_FALSE(schedule.due(1101)); // and no more until one interval later
    EXPECT_TRUE(schedule.due(1115));
}

TEST(TimerScheduleTest, EventsThatFallDueWhileTheLoopWaitsAllRunWhenItWakes) {
    TTimer timer;
    timer.Interval = 15;
    timer.Enabled = true;
    TimerSchedule schedule;
    schedule.update(&timer, 1000);
    // The loop began to wait at 1001 and woke at a display frame at 1033: the events due at
    // 1015 and 1030 both fell due while nothing ran.
    ASSERT_TRUE(schedule.due(1033));
    schedule.fired(1001);
    schedule.update(&timer, 1033);
    ASSERT_TRUE(schedule.due(1033));
    schedule.fired(1033); // waited no time before the second one
    schedule.update(&timer, 1034);
    EXPECT_FALSE(schedule.due(1044));
    EXPECT_TRUE(schedule.due(1045)); // and the beat goes on
}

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
