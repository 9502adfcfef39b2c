#include "platform/sdl/SdlGamepad.h"

#include "platform/Form.h"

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

FormEvent held(FormEvent::Kind kind, std::uint16_t key, HoldSource source) {
    FormEvent event{kind};
    event.key = key;
    event.source = source;
    return event;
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

std::optional<FormEvent> SdlGamepads::translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: deviceAdded(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: return deviceRemoved(event.cdevice.which);
    case SDL_CONTROLLERBUTTONDOWN: return remember(event.cbutton.which, buttonDown(event.cbutton));
    case SDL_CONTROLLERBUTTONUP: return buttonUp(event.cbutton);
    case SDL_CONTROLLERAXISMOTION: return remember(event.caxis.which, axisMotion(event.caxis));
    default: break;
    }
    return std::nullopt;
}

std::optional<FormEvent> SdlGamepads::buttonDown(const SDL_ControllerButtonEvent& event) {
    if (const std::optional<std::uint16_t> direction = dpadKey(event.button))
        return held(FormEvent::Kind::HoldKey, *direction, HoldSource::Buttons);
    const std::optional<std::uint16_t> key = gamepadButtonKey(event.button);
    if (!key) return std::nullopt;
    FormEvent pressed{FormEvent::Kind::Key};
    pressed.key = *key;
    return pressed;
}

std::optional<FormEvent> SdlGamepads::buttonUp(const SDL_ControllerButtonEvent& event) {
    const std::optional<std::uint16_t> direction = dpadKey(event.button);
    if (!direction) return std::nullopt;
    return held(FormEvent::Kind::ReleaseKey, *direction, HoldSource::Buttons);
}

// The stick gives a direction when it leans far enough; a change of direction lets the old one
// go as the new one is held (the hold replaces it).
std::optional<FormEvent> SdlGamepads::axisMotion(const SDL_ControllerAxisEvent& event) {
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
    const std::optional<std::uint16_t> previous = stick.direction;
    stick.direction = direction;
    if (direction) return held(FormEvent::Kind::HoldKey, *direction, HoldSource::Stick);
    return held(FormEvent::Kind::ReleaseKey, *previous, HoldSource::Stick);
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

std::optional<FormEvent> SdlGamepads::remember(SDL_JoystickID instance,
                                               std::optional<FormEvent> event) {
    if (event && event->kind == FormEvent::Kind::HoldKey) lastHold_[instance] = *event;
    return event;
}

// A controller that goes lets go of what it held last.
std::optional<FormEvent> SdlGamepads::deviceRemoved(SDL_JoystickID instance) {
    std::optional<FormEvent> released;
    if (const auto last = lastHold_.find(instance); last != lastHold_.end()) {
        released = held(FormEvent::Kind::ReleaseKey, last->second.key, last->second.source);
        lastHold_.erase(last);
    }
    sticks_.erase(instance);
    const auto found = open_.find(instance);
    if (found != open_.end()) {
        SDL_GameControllerClose(found->second);
        open_.erase(found);
    }
    return released;
}

} // namespace zarvok
