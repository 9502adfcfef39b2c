/*
 * Turns what controllers do into form events: a hold and a release for directions, a single key
 * press for other buttons. Backends that report events call buttonDown, buttonUp and the stick
 * methods; read() compares a polled reading with the last one and goes through the same methods.
 * Each controller's state is kept in pads_ under its number. The D-pad and the stick can hold the
 * same direction, so a change is weighed against that state, and the order of updating and asking
 * matters throughout.
 */
#include "core/controls/Gamepads.h"

#include "core/controls/GameControls.h"
#include "core/controls/HeldKeys.h"
#include "core/toolkit/Form.h"

namespace zarvok {

namespace {

// Null means that no control lists the button; otherwise the pointer is into the constant table
// and stays valid.
const GameControl* controlOf(PadButton button) {
    for (const GameControl& control : gameControls()) {
        for (const PadButton given : control.padButtons)
            if (given == button) return &control;
    }
    return nullptr;
}

// The key a button holds while it is down (the D-pad's directions); none for one that presses.
std::optional<std::uint16_t> heldKey(PadButton button) {
    const GameControl* control = controlOf(button);
    if (!control || !control->holds) return std::nullopt;
    return control->key;
}

FormEvent held(FormEvent::Kind kind, std::uint16_t key, HoldSource source) {
    FormEvent event{kind};
    event.key = key;
    event.source = source;
    return event;
}

void append(std::vector<FormEvent>& events, const std::optional<FormEvent>& event) {
    if (event) events.push_back(*event);
}

// Whether a button of the reading holds the key.
bool buttonsHold(const PadReading& reading, std::uint16_t key) {
    for (int index = 0; index < PadButtonCount; ++index) {
        const auto button = PadButton(index);
        // An empty heldKey never equals a key, so a button that only presses, such as A, doesn't
        // count as holding.
        if ((reading.buttons & padBit(button)) && heldKey(button) == key) return true;
    }
    return false;
}

} // namespace

std::optional<std::uint16_t> padButtonKey(PadButton button) {
    if (const GameControl* control = controlOf(button)) return control->key;
    return std::nullopt;
}

std::optional<FormEvent> Gamepads::buttonDown(int pad, PadButton button) {
    if (const std::optional<std::uint16_t> direction = heldKey(button)) {
        Pad& state = pads_[pad];
        // Asked before the button's bit is set; afterwards the button would count as its own
        // earlier holder and no hold would ever be given.
        const bool heldAlready = holds(state, *direction);
        state.last.buttons |= padBit(button);
        if (heldAlready) return std::nullopt;
        return give(state, *direction, HoldSource::Buttons);
    }
    const std::optional<std::uint16_t> key = padButtonKey(button);
    if (!key) return std::nullopt;
    FormEvent pressed{FormEvent::Kind::Key};
    pressed.key = *key;
    return pressed;
}

std::optional<FormEvent> Gamepads::buttonUp(int pad, PadButton button) {
    const std::optional<std::uint16_t> direction = heldKey(button);
    if (!direction) return std::nullopt;
    Pad& state = pads_[pad];
    // Cleared first, so that letGo finds only the controls that still hold the direction.
    state.last.buttons &= ~padBit(button);
    return letGo(state, *direction, HoldSource::Buttons);
}

std::optional<FormEvent> Gamepads::stickMoved(int pad, int x, int y) {
    Pad& state = pads_[pad];
    state.last.stickX = x;
    state.last.stickY = y;
    // The direction held so far picks the threshold: at x = 13000 a stick already held right stays
    // right (12000 is enough), while one at rest gives nothing (16000 is needed).
    const std::optional<std::uint16_t> direction = stickDirection(x, y, state.stickDirection);
    if (direction == state.stickDirection) return std::nullopt;
    const std::optional<std::uint16_t> previous = state.stickDirection;
    // Stored before letGo and turnStick, since both ask holds(), which reads it.
    state.stickDirection = direction;
    if (!direction) return letGo(state, *previous, HoldSource::Stick);
    if (previous) return turnStick(state, *previous, *direction);
    if (buttonsHold(state.last, *direction)) return std::nullopt;
    return give(state, *direction, HoldSource::Stick);
}

std::optional<FormEvent> Gamepads::stickAxisMoved(int pad, bool horizontal, int value) {
    const PadReading& last = pads_[pad].last;
    // The other axis keeps its last value, as the direction depends on which of the two is
    // stronger.
    return horizontal ? stickMoved(pad, value, last.stickY) : stickMoved(pad, last.stickX, value);
}

std::optional<FormEvent> Gamepads::removed(int pad) {
    // Looked up with find, since pads_[pad] would create an entry for a controller never seen.
    const auto found = pads_.find(pad);
    if (found == pads_.end()) return std::nullopt;
    std::optional<FormEvent> released;
    if (const std::optional<FormEvent>& last = found->second.lastHold)
        released = held(FormEvent::Kind::ReleaseKey, last->key, last->source);
    pads_.erase(found);
    return released;
}

std::vector<FormEvent> Gamepads::read(int pad, const PadReading& reading) {
    // A copy, because buttonUp and buttonDown change the stored reading while the loops still
    // compare with the old one.
    const PadReading before = pads_[pad].last;
    std::vector<FormEvent> events;
    // Going from left to right on the D-pad between two readings thus gives the release of left
    // before the hold of right.
    for (int index = 0; index < PadButtonCount; ++index) {
        const auto button = PadButton(index);
        if ((before.buttons & padBit(button)) && !(reading.buttons & padBit(button)))
            append(events, buttonUp(pad, button));
    }
    for (int index = 0; index < PadButtonCount; ++index) {
        const auto button = PadButton(index);
        if (!(before.buttons & padBit(button)) && (reading.buttons & padBit(button)))
            append(events, buttonDown(pad, button));
    }
    // buttonDown records only the buttons that hold. Without this line a Start kept down would
    // look newly pressed at each reading.
    pads_[pad].last.buttons = reading.buttons;
    if (reading.stickX != before.stickX || reading.stickY != before.stickY)
        append(events, stickMoved(pad, reading.stickX, reading.stickY));
    return events;
}

bool Gamepads::holds(const Pad& pad, std::uint16_t key) {
    return buttonsHold(pad.last, key) || pad.stickDirection == key;
}

std::optional<FormEvent> Gamepads::give(Pad& pad, std::uint16_t key, HoldSource source) {
    // The source is remembered because HeldKeyRepeat::release ends a hold only when both key and
    // source match.
    pad.given[key] = source;
    pad.lastHold = held(FormEvent::Kind::HoldKey, key, source);
    return pad.lastHold;
}

// Call it after the state is updated. If the D-pad takes left, the stick joins and the D-pad lets
// go, nothing is given; when the stick lets go too, the release names Buttons, the source the hold
// began with.
std::optional<FormEvent> Gamepads::letGo(Pad& pad, std::uint16_t key, HoldSource source) {
    if (holds(pad, key)) return std::nullopt;
    const auto given = pad.given.find(key);
    if (given != pad.given.end()) {
        source = given->second;
        pad.given.erase(given);
    }
    return held(FormEvent::Kind::ReleaseKey, key, source);
}

std::optional<FormEvent> Gamepads::turnStick(Pad& pad, std::uint16_t from, std::uint16_t to) {
    // stickDirection is the new direction by now, so this asks whether the D-pad still holds the
    // old one.
    if (!holds(pad, from)) pad.given.erase(from);
    const auto given = pad.given.find(to);
    return give(pad, to, given != pad.given.end() ? given->second : HoldSource::Stick);
}

} // namespace zarvok
