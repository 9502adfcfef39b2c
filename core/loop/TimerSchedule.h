#pragma once
#include "core/toolkit/Timer.h"

#include <cstdint>

namespace zarvok {

// When the form's timer fires: every Interval ms while Enabled, the first event one interval
// after it is enabled (or its interval changes); events that fall due while a handler runs are
// not made up. Times are in milliseconds. Every backend's loop keeps one.
class TimerSchedule {
  public:
    // Takes the timer's Enabled and Interval as a handler left them.
    void update(const TTimer* timer, std::uint64_t now);
    // Moves on as the timer's event starts: one interval after the previous due time, or one
    // interval after now when that has passed already.
    void fired(std::uint64_t now);
    bool due(std::uint64_t now) const { return running_ && now >= next_; }
    // Milliseconds until the next event; -1 while the timer does not run.
    int waitMs(std::uint64_t now) const;

  private:
    bool running_ = false;
    int interval_ = 0;
    std::uint64_t next_ = 0;
};

} // namespace zarvok
