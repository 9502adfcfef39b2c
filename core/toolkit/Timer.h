#pragma once
#include <functional>

namespace zarvok {

// Fires OnTimer every Interval milliseconds while Enabled. The application loop drives it.
struct TTimer {
    bool Enabled = false;
    int Interval = 15;
    std::function<void()> OnTimer;
};

// Whether a form's timer fires now: it exists, is enabled and has a handler.
inline bool timerRuns(const TTimer* timer) {
    return timer && timer->Enabled && timer->OnTimer;
}

} // namespace zarvok
