#pragma once
// Keys held on a control that has no repeat of its own (a controller's D-pad or stick, a touch
// control): the held key repeats as a held keyboard key does on a typical desktop.
#include "core/toolkit/FormEvent.h"

#include <cstdint>
#include <optional>

namespace zarvok {

inline constexpr std::uint64_t HeldKeyRepeatDelayMs = 500;
inline constexpr std::uint64_t HeldKeyRepeatIntervalMs = 33;

class HeldKeyRepeat {
  public:
    // A key pressed and held: it is given at once, and repeats from delay on.
    void press(std::uint16_t key, HoldSource source, std::uint64_t nowMs);
    void release(std::uint16_t key, HoldSource source);
    void releaseAll() { held_.reset(); }
    // The held key when its repeat has fallen due; repeats missed while busy are not made up:
    // the next one comes a whole interval later.
    std::optional<std::uint16_t> due(std::uint64_t nowMs);
    // Milliseconds until the next repeat (0 when due), or -1 while nothing is held.
    int waitMs(std::uint64_t nowMs) const;

  private:
    struct Held {
        std::uint16_t key = 0;
        std::uint64_t nextAt = 0;
        HoldSource source = HoldSource::Buttons;
    };
    std::optional<Held> held_;
};

// How far a stick must lean, of 32767, to count as a direction; less lets it go again.
inline constexpr int StickPressThreshold = 16000;
inline constexpr int StickReleaseThreshold = 12000;

// The direction key (vk::) a stick leans in, the stronger axis deciding (y grows downwards); a
// direction already held stays until the stick comes back below the release threshold.
std::optional<std::uint16_t> stickDirection(int x, int y, std::optional<std::uint16_t> held);

} // namespace zarvok
