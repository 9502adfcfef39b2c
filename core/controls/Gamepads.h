#pragma once
// Game controllers as a second keyboard, for every backend: their buttons, D-pad and left stick
// give the virtual keys of the game's keys. A backend names what its controllers did in these
// terms (events as they come, or readings it polls); a held direction repeats through the loop's
// held-key repeat.
#include "core/toolkit/FormEvent.h"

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

// The virtual key of a button, as the game's controls give it (GameControls.h); none for buttons
// the game has no use for.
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

// Every controller's buttons and stick, by a number the backend gives each controller. A
// controller's D-pad and stick on the same direction hold it once: the hold is given when the
// first of them takes it, and ends when the last lets it go.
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
        PadReading last; // the buttons held and the stick, whichever way the backend reports them
        std::optional<std::uint16_t> stickDirection;
        // Each direction the pad holds, with the control its hold was given for.
        std::map<std::uint16_t, HoldSource> given;
        std::optional<FormEvent> lastHold;
    };
    // Whether the pad's D-pad or its stick holds the direction key.
    static bool holds(const Pad& pad, std::uint16_t key);
    // The hold of a direction, given for source.
    static std::optional<FormEvent> give(Pad& pad, std::uint16_t key, HoldSource source);
    // A control has let a direction go: the hold ends once no control of the pad holds it, as
    // the control it was given for.
    static std::optional<FormEvent> letGo(Pad& pad, std::uint16_t key, HoldSource source);
    // The stick turns from one direction to another: its hold replaces the old one, as the
    // control the pad holds the new direction by already, if any.
    static std::optional<FormEvent> turnStick(Pad& pad, std::uint16_t from, std::uint16_t to);

    std::map<int, Pad> pads_;
};

} // namespace zarvok
