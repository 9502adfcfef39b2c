#pragma once
// Window or full screen, on the backends that have a window of their own: how the window opens,
// and the keys that switch its mode.
#include <cstdint>

namespace zarvok {

// How the window opens, from the command line.
struct WindowOptions {
    bool fullscreen = false;
    int scale = 0; // the window at this many times the picture's size; 0: its own choice
};

// The modifier keys held with a key.
struct HeldModifiers {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool logo = false;
};

// F11 (with any modifiers) and Alt+Enter (Alt alone; the keypad's Enter too, which has the same
// virtual key) switch between the window and full screen. The game never sees them, pressed or
// held; only a press that is not a repeat switches.
bool isWindowModeCombination(std::uint16_t virtualKey, const HeldModifiers& held);

} // namespace zarvok
