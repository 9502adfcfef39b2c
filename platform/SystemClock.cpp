#include "platform/SystemClock.h"

#include <chrono>
#include <ctime>

namespace zarvok {

namespace {
// A counter sample of 1.6e12 gives a pacing factor of 1: one draw per pacing delay.
constexpr std::int64_t OneFrameCounterSample = 1'600'000'000'000;
} // namespace

TimeOfDay SystemClock::localTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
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
