#pragma once
#include "core/services/Services.h"

namespace zarvok {

// The pacing counter sample worth one display frame: a pacing factor of 1, one draw per delay.
inline constexpr std::int64_t OneFrameCounterSample = 1'600'000'000'000;

// The machine's local time of day.
class SystemClock final : public Clock {
  public:
    TimeOfDay localTimeOfDay() override;
    std::uint64_t seedFromClock() override;
    // One display frame's worth of counter: the game's pacing delay then draws once per call,
    // and each draw is presented paced to one frame of the display (1/60 s).
    std::int64_t pacingCounterSample() override;
};

} // namespace zarvok
