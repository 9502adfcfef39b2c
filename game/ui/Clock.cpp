// The game clock and the pacing delay.
#include "game/state/Form1.h"

#include <cmath>

namespace zarvok {

namespace {

constexpr std::int32_t SecondsPerDay = 24 * 3600;
constexpr double CounterPerFactor = 1.6e12;
constexpr double DrawsPerFactor = 1.7;

std::int32_t secondOfDay(const TimeOfDay& time) {
    return 3600 * time.hour + 60 * time.minute + time.second;
}

} // namespace

// run07: marks the start of a game (Stopped = 0) or puts its length in seconds into SecondsText.
void TForm1::run07() {
    std::int32_t now = secondOfDay(services_.clock.localTimeOfDay());
    if (S.Stopped == 0) {
        S.GameStartSecs = now;
        S.SecondsText = " 0";
        return;
    }
    // A game that runs past midnight ends on the next day.
    if (now < S.GameStartSecs) now += SecondsPerDay;
    S.SecondsText = std::to_string(std::int64_t(std::trunc(now - S.GameStartSecs)));
}

// run29: the pacing delay: a fixed number of black stars drawn at the top-left corner.
void TForm1::run29() {
    Canvas.Font.Color = clBlack;
    Canvas.Brush.Color = clBlack;
    for (std::int32_t delayCount = 0; delayCount < S.DelayFactor / DrawsPerFactor;) {
        ++delayCount;
        Canvas.TextOut(0, 0, "*");
        services_.presenter.presentPacedFrame();
    }
}

// hwTimerGetCounter: fixes the pacing factor from the platform's counter sample. The sample
// comes from Clock::pacingCounterSample(): the real clock gives one display frame's worth
// (1.6e12, factor 1), so each pacing delay draws once and shows one frame of 1/60 s.
void TForm1::hwTimerGetCounter() {
    const std::int64_t counterSample = services_.clock.pacingCounterSample();
    S.DelayFactor = std::trunc(double(counterSample) / CounterPerFactor);
}

} // namespace zarvok
