#pragma once
#include "core/toolkit/Timer.h"

#include <cstdint>

namespace zarvok {

// When the form's timer fires: every Interval ms while Enabled, the first event one interval
// after it is enabled (or its interval changes); events that fall due while a handler runs are
// not made up, while those that fall due as the loop waits all run, one after the other, when it
// wakes (a page woken only at display frames runs two 15 ms beats in some frames). Times are in
// milliseconds. Every backend's loop keeps one.
class TimerSchedule {
  public:
    // Takes the timer's Enabled and Interval as a handler left them.
    void update(const TTimer* timer, std::uint64_t now);
    // Moves on as the timer's event starts: one interval after the previous due time, or, when
    // that time passed before the loop was last free to run it (idleSince: when it last began to
    // wait), one interval after idleSince.
    void fired(std::uint64_t idleSince);
    bool due(std::uint64_t now) const { return running_ && now >= next_; }
    // Milliseconds until the next event; -1 while the timer does not run.
    int waitMs(std::uint64_t now) const;

  private:
    bool running_ = false;
    int interval_ = 0;
    std::uint64_t next_ = 0;
};

} // namespace zarvok
