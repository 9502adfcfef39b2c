#pragma once
// Window or desktop full screen: the keys that switch, and how the window opens.
#include "core/controls/WindowMode.h"

#include <SDL.h>

namespace zarvok {

// F11 (with any modifiers) and Alt+Enter (on either pad, Alt alone): the window's own keys,
// pressed or held; the game never sees them.
bool isWindowModeCombination(const SDL_Keysym& key);
// Those keys, pressed (not held): they switch the window mode.
bool isWindowModeKey(const SDL_KeyboardEvent& event);

// Switches between the window and desktop full screen; the window comes back at the size it
// had before.
class FullscreenSwitch {
  public:
    void toggle(SDL_Window* window);
    void enter(SDL_Window* window);

  private:
    void leave(SDL_Window* window);

    int windowWidth_ = 0;
    int windowHeight_ = 0;
};

// Gives a new, still hidden window the size and mode the options ask for.
void applyWindowOptions(SDL_Window* window, const WindowOptions& options, int pictureWidth,
                        int pictureHeight, FullscreenSwitch& fullscreen);

} // namespace zarvok
