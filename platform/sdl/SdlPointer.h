#pragma once
// The pointer moved with a button held, in the toolkit's terms: what the level editor paints by
// dragging.
#include <SDL.h>

#include <optional>

namespace zarvok {

// The button a motion's state holds, numbered as toolkitButton numbers them; the left one when
// several are held, none when no button is.
std::optional<int> dragButton(Uint32 state);

} // namespace zarvok
