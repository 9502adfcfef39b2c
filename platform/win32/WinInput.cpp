#include "platform/win32/WinInput.h"

namespace zarvok {

namespace {

bool altHeld(LPARAM flags) {
    return (HIWORD(flags) & KF_ALTDOWN) != 0;
}

// The keys the game can read have the same codes on Windows as in the game; the keypad's arrows,
// PgUp and PgDn (NumLock off) and its Enter send them too, only without or with the extended bit.
bool readableKey(WPARAM virtualKey) {
    switch (virtualKey) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return true;
    default: break;
    }
    return (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
}

} // namespace

std::optional<std::uint16_t> gameKey(UINT message, WPARAM virtualKey, LPARAM flags) {
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return std::nullopt;
    if (!readableKey(virtualKey)) return std::nullopt;
    if (virtualKey == VK_RETURN && altHeld(flags)) return std::nullopt;
    return std::uint16_t(virtualKey);
}

} // namespace zarvok
