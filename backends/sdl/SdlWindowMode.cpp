/*
 * Turns SDL key events into the virtual key and modifiers that the other isWindowModeCombination
 * overload judges, and moves a window in and out of desktop full screen, carrying the windowed
 * size from enter to leave.
 */
#include "backends/sdl/SdlWindowMode.h"

#include "core/toolkit/Form.h"

namespace zarvok {

namespace {

bool isFullscreen(SDL_Window* window) {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so desktop full screen tests true as well.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// The virtual key of the keys that may switch the window mode; 0 for every other key.
std::uint16_t windowModeVirtualKey(SDL_Keycode key) {
    if (key == SDLK_F11) return vk::F11;
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return vk::Return;
    return 0;
}

} // namespace

bool isWindowModeCombination(const SDL_Keysym& key) {
    const HeldModifiers held{(key.mod & KMOD_ALT) != 0, (key.mod & KMOD_CTRL) != 0,
                             (key.mod & KMOD_SHIFT) != 0, (key.mod & KMOD_GUI) != 0};
    return isWindowModeCombination(windowModeVirtualKey(key.sym), held);
}

bool isWindowModeKey(const SDL_KeyboardEvent& event) {
    return event.repeat == 0 && isWindowModeCombination(event.keysym);
}

void FullscreenSwitch::toggle(SDL_Window* window) {
    if (isFullscreen(window)) {
        leave(window);
    } else {
        enter(window);
    }
}

void FullscreenSwitch::enter(SDL_Window* window) {
    // Read before the switch, as afterwards SDL would report the full-screen size.
    SDL_GetWindowSize(window, &windowWidth_, &windowHeight_);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void FullscreenSwitch::leave(SDL_Window* window) {
    SDL_SetWindowFullscreen(window, 0);
    // Zeros mean that enter has stored no size yet.
    if (windowWidth_ > 0 && windowHeight_ > 0)
        SDL_SetWindowSize(window, windowWidth_, windowHeight_);
}

void applyWindowOptions(SDL_Window* window, const WindowOptions& options, int pictureWidth,
                        int pictureHeight, FullscreenSwitch& fullscreen) {
    // Scaling comes before enter, which then saves the scaled size: scale 2 on a 320 by 200
    // picture returns to 640 by 400.
    if (options.scale > 0)
        SDL_SetWindowSize(window, options.scale * pictureWidth, options.scale * pictureHeight);
    if (options.fullscreen) fullscreen.enter(window);
}

} // namespace zarvok
