#pragma once
// SDL's keys and mouse buttons in the toolkit's terms.
#include "core/toolkit/Form.h"

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace zarvok {

// The virtual-key code the game gets for a key press: Enter on either pad, Esc, Space, PgUp,
// PgDn, the arrows, the keypad's arrows, PgUp and PgDn while NumLock is off, letters and digits,
// whatever modifiers are held; and the keys the level editor reads besides (Backspace, Tab,
// Insert, Delete, F5, minus, the point, the keypad's digits and point). None for any other key,
// and none for the window's own full-screen keys (F11, Alt+Enter).
std::optional<std::uint16_t> virtualKey(const SDL_Keysym& key);

// Mouse buttons numbered as the window toolkit does: 0 left, 1 right, 2 middle, 3 and 4 extra.
int toolkitButton(Uint8 button);

// The button a motion's state holds (the level editor paints by dragging), numbered as
// toolkitButton numbers them; the left one when several are held, none when no button is.
std::optional<int> dragButton(Uint32 state);

// The modifiers held, from SDL's.
KeyShift heldShift(Uint16 mod);

} // namespace zarvok
