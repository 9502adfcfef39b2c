/*
 * Turns SDL's controller events into FormEvents. translate sorts each event by type, keeps open_
 * in step with the controllers attached, and hands buttons, stick moves and removals to pads_,
 * whose answer goes back to the caller. SDL reports buttons and axes only from controllers that
 * have been opened, so the added event must be handled before a controller's input can arrive.
 */
#include "backends/sdl/SdlGamepad.h"

namespace zarvok {

namespace {

// Buttons without a case here, such as the guide button and the stick clicks, give none, and
// translate then drops their events.
std::optional<PadButton> padButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
    }
}

} // namespace

SdlGamepads::SdlGamepads() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlGamepads::~SdlGamepads() {
    // The controllers have to be closed while the subsystem is still running.
    for (const auto& [instance, controller] : open_) SDL_GameControllerClose(controller);
    // SDL counts the starts of a subsystem, so only a start that succeeded may be matched by a
    // quit.
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<FormEvent> SdlGamepads::translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: deviceAdded(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: return deviceRemoved(event.cdevice.which);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const std::optional<PadButton> button = padButton(event.cbutton.button);
        if (!button) break;
        if (event.type == SDL_CONTROLLERBUTTONDOWN)
            return pads_.buttonDown(event.cbutton.which, *button);
        return pads_.buttonUp(event.cbutton.which, *button);
    }
    case SDL_CONTROLLERAXISMOTION: return axisMotion(event.caxis);
    default: break;
    }
    return std::nullopt;
}

// SDL reports each axis on its own; the core keeps the other.
std::optional<FormEvent> SdlGamepads::axisMotion(const SDL_ControllerAxisEvent& event) {
    // Motion of the right stick and the triggers ends here and never reaches pads_.
    if (event.axis != SDL_CONTROLLER_AXIS_LEFTX && event.axis != SDL_CONTROLLER_AXIS_LEFTY)
        return std::nullopt;
    return pads_.stickAxisMoved(event.which, event.axis == SDL_CONTROLLER_AXIS_LEFTX, event.value);
}

// The added event carries a device index, while the later events carry an instance id. The id is
// therefore read from the opened controller and used as the key of open_.
void SdlGamepads::deviceAdded(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    const SDL_JoystickID instance =
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Opening a controller that is already open gives the same handle with its reference count
    // raised. This close gives back just the extra reference, and the handle in open_ stays
    // usable.
    if (open_.contains(instance)) {
        SDL_GameControllerClose(controller);
        return;
    }
    open_[instance] = controller;
}

std::optional<FormEvent> SdlGamepads::deviceRemoved(SDL_JoystickID instance) {
    const auto found = open_.find(instance);
    if (found != open_.end()) {
        SDL_GameControllerClose(found->second);
        open_.erase(found);
    }
    // pads_ is told even when the controller is not in open_, since its buttons may have been
    // counted without it having been opened.
    return pads_.removed(instance);
}

} // namespace zarvok
