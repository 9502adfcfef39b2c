#pragma once
// The window's key messages in the game's terms.
#include "platform/win32/WinApi.h"

#include <cstdint>
#include <optional>

namespace zarvok {

// The virtual-key code the game receives for a key message, or none. A key the game can read
// (Enter of either block, Esc, Space, PgUp, PgDn and the arrows of either block, letters and
// digits) counts in WM_KEYDOWN and in WM_SYSKEYDOWN (pressed with Alt), whatever modifiers are
// held, except Alt+Enter, which Windows keeps (for full screen). Any other message or key is
// none: the window passes it on to Windows, so Alt+F4 closes the window and Alt+Tab switches.
std::optional<std::uint16_t> gameKey(UINT message, WPARAM virtualKey, LPARAM flags);

} // namespace zarvok
