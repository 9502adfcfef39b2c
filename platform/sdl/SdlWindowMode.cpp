#include "platform/sdl/SdlWindowMode.h"

namespace zarvok {

namespace {

bool isFullscreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool onlyAlt(Uint16 modifiers) {
    const Uint16 held = modifiers & (KMOD_ALT | KMOD_CTRL | KMOD_SHIFT | KMOD_GUI);
    return held != 0 && (held & ~KMOD_ALT) == 0;
}

} // namespace

bool isWindowModeCombination(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) return true;
    return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && onlyAlt(key.mod);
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
    SDL_GetWindowSize(window, &windowWidth_, &windowHeight_);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void FullscreenSwitch::leave(SDL_Window* window) {
    SDL_SetWindowFullscreen(window, 0);
    if (windowWidth_ > 0 && windowHeight_ > 0)
        SDL_SetWindowSize(window, windowWidth_, windowHeight_);
}

void applyWindowOptions(SDL_Window* window, const WindowOptions& options, int pictureWidth,
                        int pictureHeight, FullscreenSwitch& fullscreen) {
    if (options.scale > 0)
        SDL_SetWindowSize(window, options.scale * pictureWidth, options.scale * pictureHeight);
    if (options.fullscreen) fullscreen.enter(window);
}

} // namespace zarvok
