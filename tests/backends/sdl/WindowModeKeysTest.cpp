// Which key presses switch the window mode; those never reach the game's key handler.
#include "backends/sdl/SdlWindowMode.h"

#include <gtest/gtest.h>

namespace zarvok {
namespace {

// Builds a key press by hand, so the cases need neither a window nor SDL's event queue. The empty
// braces zero every field that is not set below.
SDL_KeyboardEvent keyEvent(SDL_Keycode key, Uint16 modifiers, Uint8 repeat) {
    SDL_KeyboardEvent event{};
    event.type = SDL_KEYDOWN;
    event.state = SDL_PRESSED;
    // SDL sets this non-zero on the presses it repeats while a key is held down.
    event.repeat = repeat;
    event.keysym.sym = key;
    event.keysym.mod = modifiers;
    return event;
}

TEST(WindowModeKeysTest, F11AndAltEnterSwitchAndAreKeptFromTheGameHeldOrNot) {
    const struct {
        const char* name;
        SDL_KeyboardEvent event;
        // Expected of isWindowModeKey, which gets the whole event and so sees the repeat: F11 with
        // repeat 1 must not switch again, or holding the key would flip the window back and forth.
        bool switches;
        // Expected of isWindowModeCombination, which gets only the keysym. That carries no repeat,
        // so F11 and F11 held must answer alike.
        bool keptFromGame;
    } cases[] = {
        {"F11", keyEvent(SDLK_F11, KMOD_NONE, 0), true, true},
        {"F11 held", keyEvent(SDLK_F11, KMOD_NONE, 1), false, true},
        {"Shift+F11", keyEvent(SDLK_F11, KMOD_LSHIFT, 0), true, true},
        {"Alt+Enter", keyEvent(SDLK_RETURN, KMOD_LALT, 0), true, true},
        {"AltGr+Enter", keyEvent(SDLK_RETURN, KMOD_RALT, 0), true, true},
        {"Alt+keypad Enter", keyEvent(SDLK_KP_ENTER, KMOD_LALT, 0), true, true},
        {"Alt+Enter held", keyEvent(SDLK_RETURN, KMOD_LALT, 1), false, true},
        {"Alt+Enter with Num Lock", keyEvent(SDLK_RETURN, KMOD_LALT | KMOD_NUM, 0), true, true},
        {"Enter", keyEvent(SDLK_RETURN, KMOD_NONE, 0), false, false},
        {"Enter with Caps Lock", keyEvent(SDLK_RETURN, KMOD_CAPS, 0), false, false},
        {"Ctrl+Alt+Enter", keyEvent(SDLK_RETURN, KMOD_LALT | KMOD_LCTRL, 0), false, false},
        {"Alt+Space", keyEvent(SDLK_SPACE, KMOD_LALT, 0), false, false},
        {"F10", keyEvent(SDLK_F10, KMOD_NONE, 0), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isWindowModeKey(c.event), c.switches);
        EXPECT_EQ(isWindowModeCombination(c.event.keysym), c.keptFromGame);
    }
}

} // namespace
} // namespace zarvok
