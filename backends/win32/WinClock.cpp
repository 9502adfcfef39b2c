/*
 * Answers the game's clock questions straight from Windows calls, keeping no state between them.
 */
#include "backends/win32/WinClock.h"

#include "backends/win32/WinApi.h"
#include "core/services/SystemClock.h"

namespace zarvok {

TimeOfDay WinClock::localTimeOfDay() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return TimeOfDay{now.wHour, now.wMinute, now.wSecond};
}

std::uint64_t WinClock::seedFromClock() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    FILETIME wallClock{};
    GetSystemTimeAsFileTime(&wallClock);
    const std::uint64_t wall =
        (std::uint64_t(wallClock.dwHighDateTime) << 32) | wallClock.dwLowDateTime;
    // The counter starts again with the machine and could repeat a value; mixing in the wall time
    // makes equal seeds unlikely.
    return std::uint64_t(counter.QuadPart) ^ wall;
}

std::int64_t WinClock::pacingCounterSample() {
    return OneFrameCounterSample;
}

} // namespace zarvok
