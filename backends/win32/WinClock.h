#pragma once
#include "core/services/Services.h"

namespace zarvok {

// The local time from GetLocalTime, seeds and the pacing sample from QueryPerformanceCounter.
class WinClock final : public Clock {
  public:
    TimeOfDay localTimeOfDay() override;
    std::uint64_t seedFromClock() override;
    // One display frame's worth of counter, as on every backend: the pacing delay then draws
    // once per call, and the window presents each draw paced to the display.
    std::int64_t pacingCounterSample() override;
};

} // namespace zarvok
