#include "backends/sdl/SdlInput.h"

#include "backends/sdl/SdlWindowMode.h"
#include "core/toolkit/Form.h"

namespace zarvok {

namespace {

// SDL names the keypad's keys by their digits whether NumLock is on or off; with it off they are
// the arrows, PgUp, PgDn, Insert and Delete printed beside the digits.
std::optional<std::uint16_t> keypadNavigation(SDL_Keycode key) {
    switch (key) {
    case SDLK_KP_4: return vk::Left;
    case SDLK_KP_8: return vk::Up;
    case SDLK_KP_6: return vk::Right;
    case SDLK_KP_2: return vk::Down;
    case SDLK_KP_9: return vk::Prior;
    case SDLK_KP_3: return vk::Next;
    case SDLK_KP_0: return vk::Insert;
    case SDLK_KP_PERIOD: return vk::Delete;
    default: return std::nullopt;
    }
}

// With NumLock on: the keypad's digits and point.
std::optional<std::uint16_t> keypadDigit(SDL_Keycode key) {
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return std::uint16_t(vk::Numpad0 + 1 + (key - SDLK_KP_1));
    if (key == SDLK_KP_0) return vk::Numpad0;
    if (key == SDLK_KP_PERIOD) return vk::Decimal;
    return std::nullopt;
}

std::optional<std::uint16_t> mainKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return vk::Return;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_SPACE: return vk::Space;
    case SDLK_PAGEUP: return vk::Prior;
    case SDLK_PAGEDOWN: return vk::Next;
    case SDLK_LEFT: return vk::Left;
    case SDLK_UP: return vk::Up;
    case SDLK_RIGHT: return vk::Right;
    case SDLK_DOWN: return vk::Down;
    // Keys the level editor reads; the game ignores them.
    case SDLK_BACKSPACE: return vk::Back;
    case SDLK_TAB: return vk::Tab;
    case SDLK_INSERT: return vk::Insert;
    case SDLK_DELETE: return vk::Delete;
    case SDLK_F5: return vk::F5;
    case SDLK_MINUS: return vk::OemMinus;
    case SDLK_PERIOD: return vk::OemPeriod;
    default: break;
    }
    // Letters and digits have the codes of their capital letter and digit characters.
    if (key >= SDLK_a && key <= SDLK_z) return std::uint16_t('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return std::uint16_t('0' + (key - SDLK_0));
    return std::nullopt;
}

} // namespace

std::optional<std::uint16_t> virtualKey(const SDL_Keysym& key) {
    if (isWindowModeCombination(key)) return std::nullopt;
    // Alt+Tab is the system's.
    if (key.sym == SDLK_TAB && (key.mod & KMOD_ALT)) return std::nullopt;
    const bool numLock = (key.mod & KMOD_NUM) != 0;
    if (const std::optional<std::uint16_t> code =
            numLock ? keypadDigit(key.sym) : keypadNavigation(key.sym))
        return code;
    return mainKey(key.sym);
}

KeyShift heldShift(Uint16 mod) {
    KeyShift held = 0;
    if (mod & KMOD_SHIFT) held |= shift::Shift;
    if (mod & KMOD_ALT) held |= shift::Alt;
    if (mod & KMOD_CTRL) held |= shift::Ctrl;
    return held;
}

int toolkitButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return 0;
    }
}

std::optional<int> dragButton(Uint32 state) {
    static constexpr Uint8 Order[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE,
                                      SDL_BUTTON_X1, SDL_BUTTON_X2};
    for (const Uint8 button : Order)
        if (state & SDL_BUTTON(button)) return toolkitButton(button);
    return std::nullopt;
}

} // namespace zarvok
