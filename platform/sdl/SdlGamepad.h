#pragma once
// Game controllers as a second keyboard: their buttons, D-pad and left stick give the virtual
// keys of the game's keys, which go to the same key handler as the keyboard's.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>

namespace zarvok {

// A held direction repeats as a held key does on a typical desktop: first after half a second,
// then about thirty times a second.
inline constexpr Uint64 GamepadRepeatDelayMs = 500;
inline constexpr Uint64 GamepadRepeatIntervalMs = 33;
// How far the stick must lean, of 32767, to count as a direction; less lets it go.
inline constexpr int StickPressThreshold = 16000;
inline constexpr int StickReleaseThreshold = 12000;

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

    // The virtual key that a controller event gives at time nowMs, if any; opens and closes
    // controllers as they come and go.
    std::optional<std::uint16_t> handle(const SDL_Event& event, Uint64 nowMs);
    // The held direction's key when its repeat has fallen due.
    std::optional<std::uint16_t> dueRepeat(Uint64 nowMs);
    // Milliseconds until the next repeat (0 when due), or -1 while no direction is held.
    int waitMs(Uint64 nowMs) const;

  private:
    struct Held {
        std::uint16_t key = 0;
        Uint64 nextAt = 0;
        bool fromStick = false;
    };
    struct Stick {
        int x = 0;
        int y = 0;
        std::optional<std::uint16_t> direction;
    };

    std::optional<std::uint16_t> press(std::uint16_t key, bool fromStick, Uint64 nowMs);
    void release(std::uint16_t key, bool fromStick);
    std::optional<std::uint16_t> buttonDown(const SDL_ControllerButtonEvent& event, Uint64 nowMs);
    std::optional<std::uint16_t> axisMotion(const SDL_ControllerAxisEvent& event, Uint64 nowMs);
    void deviceAdded(int deviceIndex);
    void deviceRemoved(SDL_JoystickID instance);

    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    std::map<SDL_JoystickID, Stick> sticks_;
    std::optional<Held> held_;
};

} // namespace zarvok
