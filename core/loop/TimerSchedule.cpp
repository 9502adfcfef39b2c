#include "core/loop/TimerSchedule.h"

namespace zarvok {

void TimerSchedule::update(const TTimer* timer, std::uint64_t now) {
    const bool enabled = timer && timer->Enabled && timer->Interval > 0;
    if (!enabled) {
        running_ = false;
        return;
    }
    if (!running_ || timer->Interval != interval_) {
        interval_ = timer->Interval;
        next_ = now + std::uint64_t(interval_);
    }
    running_ = true;
}

void TimerSchedule::fired(std::uint64_t idleSince) {
    next_ += std::uint64_t(interval_);
    // Events missed while a handler ran are not made up: the overdue one was this one.
    if (next_ <= idleSince) next_ = idleSince + std::uint64_t(interval_);
}

int TimerSchedule::waitMs(std::uint64_t now) const {
    if (!running_) return -1;
    return next_ > now ? int(next_ - now) : 0;
}

} // namespace zarvok
