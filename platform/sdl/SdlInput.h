#pragma once
// SDL's keys and mouse buttons in the toolkit's terms.
#include <SDL.h>

#include <cstdint>
#include <optional>

namespace zarvok {

// The virtual-key code of a key the game can read (Enter on either pad, Esc, Space, PgUp, PgDn,
// the arrows, letters and digits); none for any other key.
std::optional<std::uint16_t> virtualKey(SDL_Keycode key);

// Mouse buttons numbered as the window toolkit does: 0 left, 1 right, 2 middle, 3 and 4 extra.
int toolkitButton(Uint8 button);

} // namespace zarvok
