#include "platform/sdl/SdlPointer.h"

#include "platform/sdl/SdlInput.h"

namespace zarvok {

std::optional<int> dragButton(Uint32 state) {
    static constexpr Uint8 Order[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE,
                                      SDL_BUTTON_X1, SDL_BUTTON_X2};
    for (const Uint8 button : Order)
        if (state & SDL_BUTTON(button)) return toolkitButton(button);
    return std::nullopt;
}

} // namespace zarvok
