#pragma once
// Game controllers through SDL: their events in the terms of the core's controller input
// (core/controls/Gamepads.h), which gives the game's keys.
#include "core/controls/Gamepads.h"
#include "core/toolkit/FormEvent.h"

#include <SDL.h>

#include <map>
#include <optional>

namespace zarvok {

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
    std::optional<FormEvent> axisMotion(const SDL_ControllerAxisEvent& event);
    std::optional<FormEvent> deviceRemoved(SDL_JoystickID instance);
    void deviceAdded(int deviceIndex);

    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    Gamepads pads_;
};

} // namespace zarvok
