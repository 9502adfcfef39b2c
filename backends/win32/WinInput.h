#pragma once
// The window's key messages in the game's terms.
#include "backends/win32/WinApi.h"
#include "core/controls/WindowMode.h"
#include "core/toolkit/Form.h"

#include <cstdint>
#include <optional>

namespace zarvok {

// The modifiers held with a key message, from the keyboard's state when the message was sent;
// Alt from the message's own flags too.
HeldModifiers heldModifiers(LPARAM flags);
// Those the game is told of with a key: Shift, Alt and Ctrl, not the Windows key.
KeyShift keyShift(const HeldModifiers& held);

// The virtual-key code the game receives for a key message, or none. A key the game can read
// (Enter of either block, Esc, Space, PgUp, PgDn and the arrows of either block, letters and
// digits) or the level editor reads (Backspace, Tab, Insert and Delete of either block, F5, minus,
// the point, the keypad's digits and point) counts in WM_KEYDOWN and in WM_SYSKEYDOWN (pressed
// with Alt), whatever modifiers are held, except Alt+Enter, which switches full screen, and
// Alt+Tab. Any other message or key is none: the window passes it on to Windows, so Alt+F4 closes
// the window and Alt+Tab switches.
std::optional<std::uint16_t> gameKey(UINT message, WPARAM virtualKey, const HeldModifiers& held);

// Whether a key message is of the keys that switch between the window and full screen (F11,
// Alt+Enter), pressed or held; those never reach the game nor Windows.
bool isWindowModeMessage(UINT message, WPARAM virtualKey, const HeldModifiers& held);
// Which of those messages switch: a press, not its repeats while held. A message says it repeats
// when the key was down before it; but a key's release may be lost (to a window that went while
// it was held, or, under Wine, while the window's frame changes for full screen), and the next
// press would then pass for a repeat forever. So a "repeat" that comes longer after the key's
// last message than any keyboard's repeat delay (at most a second) is a press.
class WindowModeKeyPresses {
  public:
    static constexpr DWORD LongestRepeatGapMs = 1100;

    bool switches(UINT message, WPARAM virtualKey, LPARAM flags, const HeldModifiers& held,
                  DWORD timeMs);

  private:
    WPARAM lastKey_ = 0;
    DWORD lastTimeMs_ = 0;
};

} // namespace zarvok
