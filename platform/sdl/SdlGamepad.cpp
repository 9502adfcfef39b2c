#include "platform/sdl/SdlGamepad.h"

#include "platform/Form.h"

#include <algorithm>
#include <cstdlib>

namespace zarvok {

namespace {

std::optional<std::uint16_t> dpadKey(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return vk::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return vk::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return vk::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return vk::Right;
    default: return std::nullopt;
    }
}

// The direction the stick leans in, the stronger axis deciding; a direction already held
// stays until the stick comes back below the release threshold.
std::optional<std::uint16_t> stickDirection(int x, int y, std::optional<std::uint16_t> held) {
    const int strongest = std::max(std::abs(x), std::abs(y));
    const int threshold = held ? StickReleaseThreshold : StickPressThreshold;
    if (strongest < threshold) return std::nullopt;
    if (std::abs(x) >= std::abs(y)) return x < 0 ? vk::Left : vk::Right;
    return y < 0 ? vk::Up : vk::Down;
}

} // namespace

std::optional<std::uint16_t> gamepadButtonKey(Uint8 button) {
    if (const std::optional<std::uint16_t> direction = dpadKey(button)) return direction;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return vk::Space;
    case SDL_CONTROLLER_BUTTON_START: return vk::Return;
    case SDL_CONTROLLER_BUTTON_BACK: return vk::Escape;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return vk::Prior;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return vk::Next;
    case SDL_CONTROLLER_BUTTON_Y: return vk::KeyS;
    default: return std::nullopt;
    }
}

SdlGamepads::SdlGamepads() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlGamepads::~SdlGamepads() {
    for (const auto& [instance, controller] : open_) SDL_GameControllerClose(controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<std::uint16_t> SdlGamepads::handle(const SDL_Event& event, Uint64 nowMs) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: deviceAdded(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: deviceRemoved(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN: return buttonDown(event.cbutton, nowMs);
    case SDL_CONTROLLERBUTTONUP:
        if (const std::optional<std::uint16_t> key = dpadKey(event.cbutton.button))
            release(*key, false);
        break;
    case SDL_CONTROLLERAXISMOTION: return axisMotion(event.caxis, nowMs);
    default: break;
    }
    return std::nullopt;
}

std::optional<std::uint16_t> SdlGamepads::dueRepeat(Uint64 nowMs) {
    if (!held_ || nowMs < held_->nextAt) return std::nullopt;
    // Repeats that fell due while the program was busy are not made up for.
    held_->nextAt = std::max(held_->nextAt + GamepadRepeatIntervalMs, nowMs + 1);
    return held_->key;
}

int SdlGamepads::waitMs(Uint64 nowMs) const {
    if (!held_) return -1;
    return held_->nextAt <= nowMs ? 0 : int(held_->nextAt - nowMs);
}

std::optional<std::uint16_t> SdlGamepads::press(std::uint16_t key, bool fromStick, Uint64 nowMs) {
    held_ = Held{key, nowMs + GamepadRepeatDelayMs, fromStick};
    return key;
}

void SdlGamepads::release(std::uint16_t key, bool fromStick) {
    if (held_ && held_->key == key && held_->fromStick == fromStick) held_.reset();
}

std::optional<std::uint16_t> SdlGamepads::buttonDown(const SDL_ControllerButtonEvent& event,
                                                     Uint64 nowMs) {
    if (const std::optional<std::uint16_t> direction = dpadKey(event.button))
        return press(*direction, false, nowMs);
    return gamepadButtonKey(event.button);
}

std::optional<std::uint16_t> SdlGamepads::axisMotion(const SDL_ControllerAxisEvent& event,
                                                     Uint64 nowMs) {
    Stick& stick = sticks_[event.which];
    if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stick.x = event.value;
    } else if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stick.y = event.value;
    } else {
        return std::nullopt;
    }
    const std::optional<std::uint16_t> direction =
        stickDirection(stick.x, stick.y, stick.direction);
    if (direction == stick.direction) return std::nullopt;
    if (stick.direction) release(*stick.direction, true);
    stick.direction = direction;
    if (!direction) return std::nullopt;
    return press(*direction, true, nowMs);
}

void SdlGamepads::deviceAdded(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    const SDL_JoystickID instance =
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (open_.contains(instance)) {
        SDL_GameControllerClose(controller);
        return;
    }
    open_[instance] = controller;
}

void SdlGamepads::deviceRemoved(SDL_JoystickID instance) {
    sticks_.erase(instance);
    held_.reset();
    const auto found = open_.find(instance);
    if (found == open_.end()) return;
    SDL_GameControllerClose(found->second);
    open_.erase(found);
}

} // namespace zarvok
