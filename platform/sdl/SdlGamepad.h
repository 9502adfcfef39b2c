#pragma once
// Game controllers as a second keyboard: their buttons, D-pad and left stick give the virtual
// keys of the game's keys, which go to the same key handler as the keyboard's. A held direction
// repeats through the loop's held-key repeat.
#include "platform/FormEvent.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>

namespace zarvok {

// The virtual key of a controller button; none for buttons the game has no use for.
std::optional<std::uint16_t> gamepadButtonKey(Uint8 button);

class SdlGamepads {
  public:
    // Starts SDL's game controller support; controllers present and plugged in later are
    // opened as their events arrive. Without it, events pushed to the queue still count.
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // What a controller event means for the loop: a key, a direction held or let go; opens and
    // closes controllers as they come and go.
    std::optional<FormEvent> translate(const SDL_Event& event);

  private:
    struct Stick {
        int x = 0;
        int y = 0;
        std::optional<std::uint16_t> direction;
    };
    // What a controller holds last (D-pad or stick): let go when the controller goes.
    std::optional<FormEvent> remember(SDL_JoystickID instance, std::optional<FormEvent> event);

    std::optional<FormEvent> buttonDown(const SDL_ControllerButtonEvent& event);
    std::optional<FormEvent> buttonUp(const SDL_ControllerButtonEvent& event);
    std::optional<FormEvent> axisMotion(const SDL_ControllerAxisEvent& event);
    std::optional<FormEvent> deviceRemoved(SDL_JoystickID instance);
    void deviceAdded(int deviceIndex);

    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    std::map<SDL_JoystickID, Stick> sticks_;
    std::map<SDL_JoystickID, FormEvent> lastHold_;
};

} // namespace zarvok
