#pragma once
#include "platform/Services.h"

namespace zarvok {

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
