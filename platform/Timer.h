#pragma once
#include <functional>

namespace zarvok {

// Fires OnTimer every Interval milliseconds while Enabled. The application loop drives it.
struct TTimer {
    bool Enabled = false;
    int Interval = 15;
    std::function<void()> OnTimer;
};

} // namespace zarvok
