/*
 * Supplies the defaults a backend may override, a clipboard and frame pacing, and the tick
 * conversion for clocks.
 */
#include "core/loop/WindowBackend.h"

#include <algorithm>

namespace zarvok {

namespace {
constexpr std::uint64_t FrameUs = 1'000'000 / 60;
}

std::uint64_t ticksToMicroseconds(std::uint64_t ticks, std::uint64_t frequency) {
    if (frequency == 0) return 0;
    return ticks / frequency * 1'000'000 + ticks % frequency * 1'000'000 / frequency;
}

Clipboard& WindowBackend::clipboard() {
    static NoClipboard none;
    return none;
}

void WindowBackend::waitForNextFrame(EventSink& sink) {
    if (sink.endRequested()) return;
    std::uint64_t now = nowUs();
    const std::uint64_t target = lastFrameUs_ + FrameUs;
    if (lastFrameUs_ == 0 || now >= target) {
        // The first frame, or a late one, restarts the pace from now, so missed frames are not
        // caught up in a burst.
        lastFrameUs_ = now;
        return;
    }
    while (now < target) {
        // The window stays answered; what arrives waits for the running handler to end.
        waitForEvents(int(std::max<std::uint64_t>(1, (target - now) / 1000)), sink);
        if (sink.endRequested()) return;
        now = nowUs();
    }
    // Stores the due time, not now, so waking late does not push back the next frame.
    lastFrameUs_ = target;
}

} // namespace zarvok
