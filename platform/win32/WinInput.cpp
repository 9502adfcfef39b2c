#include "platform/win32/WinInput.h"

namespace zarvok {

namespace {

bool keyDown(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

bool keyStateDown(int virtualKey) {
    return (GetKeyState(virtualKey) & 0x8000) != 0;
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

HeldModifiers heldModifiers(LPARAM flags) {
    return HeldModifiers{(HIWORD(flags) & KF_ALTDOWN) != 0, keyStateDown(VK_CONTROL),
                         keyStateDown(VK_SHIFT), keyStateDown(VK_LWIN) || keyStateDown(VK_RWIN)};
}

std::optional<std::uint16_t> gameKey(UINT message, WPARAM virtualKey, const HeldModifiers& held) {
    if (!keyDown(message) || !readableKey(virtualKey)) return std::nullopt;
    if (isWindowModeCombination(std::uint16_t(virtualKey), held)) return std::nullopt;
    return std::uint16_t(virtualKey);
}

bool isWindowModeMessage(UINT message, WPARAM virtualKey, const HeldModifiers& held) {
    return keyDown(message) && virtualKey <= 0xFFFF &&
           isWindowModeCombination(std::uint16_t(virtualKey), held);
}

bool WindowModeKeyPresses::switches(UINT message, WPARAM virtualKey, LPARAM flags,
                                    const HeldModifiers& held, DWORD timeMs) {
    if (!isWindowModeMessage(message, virtualKey, held)) return false;
    const bool saysRepeat = (HIWORD(flags) & KF_REPEAT) != 0;
    const bool recent = virtualKey == lastKey_ && timeMs - lastTimeMs_ <= LongestRepeatGapMs;
    lastKey_ = virtualKey;
    lastTimeMs_ = timeMs;
    return !saysRepeat || !recent;
}

} // namespace zarvok
