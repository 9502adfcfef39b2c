#include "core/controls/HeldKeys.h"

#include "core/toolkit/Form.h"

#include <algorithm>
#include <cstdlib>

namespace zarvok {

void HeldKeyRepeat::press(std::uint16_t key, HoldSource source, std::uint64_t nowMs) {
    held_ = Held{key, nowMs + HeldKeyRepeatDelayMs, source};
}

void HeldKeyRepeat::release(std::uint16_t key, HoldSource source) {
    if (held_ && held_->key == key && held_->source == source) held_.reset();
}

// The next repeat comes a whole interval after this one, however late this one is: after a
// long handler the held key is given once, not once for every repeat it missed.
std::optional<std::uint16_t> HeldKeyRepeat::due(std::uint64_t nowMs) {
    if (!held_ || nowMs < held_->nextAt) return std::nullopt;
    held_->nextAt = nowMs + HeldKeyRepeatIntervalMs;
    return held_->key;
}

int HeldKeyRepeat::waitMs(std::uint64_t nowMs) const {
    if (!held_) return -1;
    return held_->nextAt <= nowMs ? 0 : int(held_->nextAt - nowMs);
}

std::optional<std::uint16_t> stickDirection(int x, int y, std::optional<std::uint16_t> held) {
    const int strongest = std::max(std::abs(x), std::abs(y));
    const int threshold = held ? StickReleaseThreshold : StickPressThreshold;
    if (strongest < threshold) return std::nullopt;
    if (std::abs(x) >= std::abs(y)) return x < 0 ? vk::Left : vk::Right;
    return y < 0 ? vk::Up : vk::Down;
}

} // namespace zarvok
