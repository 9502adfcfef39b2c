/*
 * Decides by time whether an expose or focus loss stems from a box. opened and closed must come in
 * pairs, and callers pass times from one clock.
 */
#include "core/loop/BoxAftermath.h"

namespace zarvok {

void BoxAftermath::closed(std::uint64_t nowMs) {
    if (openBoxes_ > 0) --openBoxes_;
    lastClosedMs_ = nowMs;
}

bool BoxAftermath::settling(std::uint64_t nowMs) const {
    // A box closed at 5000 settles up to 5999; at 6000 events count as real again.
    return lastClosedMs_ && nowMs < *lastClosedMs_ + SettleMs;
}

bool BoxAftermath::exposeFromBox(std::uint64_t nowMs) const {
    return open() || settling(nowMs);
}

BoxAftermath::FocusLoss BoxAftermath::focusLost(std::uint64_t nowMs) {
    if (open()) return FocusLoss::Ignore;
    if (settling(nowMs)) {
        focusCheckWaits_ = true;
        return FocusLoss::CheckWhenSettled;
    }
    return FocusLoss::Deactivate;
}

std::optional<std::uint64_t> BoxAftermath::msUntilFocusCheck(std::uint64_t nowMs) const {
    if (!focusCheckWaits_ || open()) return std::nullopt;
    // lastClosedMs_ has a value here, since a check only starts waiting while settling.
    const std::uint64_t due = *lastClosedMs_ + SettleMs;
    return nowMs >= due ? 0 : due - nowMs;
}

bool BoxAftermath::takeDueFocusCheck(std::uint64_t nowMs) {
    // An empty optional also differs from 0, so no waiting check means false.
    if (msUntilFocusCheck(nowMs) != std::uint64_t(0)) return false;
    focusCheckWaits_ = false;
    return true;
}

} // namespace zarvok
