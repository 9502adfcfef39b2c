/*
 * Gives the machine's local time, a seed mixed from two clocks and a fixed pacing sample.
 */
#include "core/services/SystemClock.h"

#include <chrono>
#include <ctime>

namespace zarvok {

TimeOfDay SystemClock::localTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The two functions take their arguments in opposite orders, and both fill the caller's own
    // tm.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec};
}

std::uint64_t SystemClock::seedFromClock() {
    return std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
           std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::int64_t SystemClock::pacingCounterSample() {
    return OneFrameCounterSample;
}

} // namespace zarvok
