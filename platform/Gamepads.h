#pragma once
// Game controllers as a second keyboard, for every backend: their buttons, D-pad and left stick
// give the virtual keys of the game's keys. A backend names what its controllers did in these
// terms (events as they come, or readings it polls); a held direction repeats through the loop's
// held-key repeat.
#include "platform/FormEvent.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zarvok {

// A controller's buttons, by their place on the usual layout (A at the bottom, Y at the top).
enum class PadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};
inline constexpr int PadButtonCount = 12;

// The virtual key of a button; none for buttons the game has no use for.
std::optional<std::uint16_t> padButtonKey(PadButton button);

// A polled controller's state: the buttons held (bit n for PadButton n) and the left stick, of
// -32768..32767 on each axis with y growing downwards.
struct PadReading {
    std::uint32_t buttons = 0;
    int stickX = 0;
    int stickY = 0;

    bool operator==(const PadReading&) const = default;
};

inline constexpr std::uint32_t padBit(PadButton button) {
    return std::uint32_t(1) << unsigned(button);
}

// Every controller's buttons and stick, by a number the backend gives each controller.
class Gamepads {
  public:
    std::optional<FormEvent> buttonDown(int pad, PadButton button);
    std::optional<FormEvent> buttonUp(int pad, PadButton button);
    // The stick gives a direction when it leans far enough; a change of direction lets the old
    // one go as the new one is held (the hold replaces it).
    std::optional<FormEvent> stickMoved(int pad, int x, int y);
    // One axis of the stick moved (a backend that reports the axes one by one).
    std::optional<FormEvent> stickAxisMoved(int pad, bool horizontal, int value);
    // A controller that goes lets go of what it held last.
    std::optional<FormEvent> removed(int pad);
    // What changed since the controller's last reading (none before the first), as events in
    // the order: buttons let go, buttons pressed, the stick.
    std::vector<FormEvent> read(int pad, const PadReading& reading);

  private:
    struct Pad {
        PadReading last;
        std::optional<std::uint16_t> stickDirection;
        std::optional<FormEvent> lastHold;
    };
    std::optional<FormEvent> remember(Pad& pad, std::optional<FormEvent> event);

    std::map<int, Pad> pads_;
};

} // namespace zarvok
