#include "backends/win32/WinInput.h"

#include "core/toolkit/Form.h"

namespace zarvok {

namespace {

bool keyDown(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

bool keyStateDown(int virtualKey) {
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

// The keys the game and the level editor read have the same codes on Windows as in the game;
// the keypad's arrows, PgUp, PgDn, Insert and Delete (NumLock off) and its Enter send them too,
// only without or with the extended bit, and its digits and point (NumLock on) send their own.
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
    case VK_DOWN:
    // Keys the level editor reads; the game ignores them.
    case VK_BACK:
    case VK_TAB:
    case VK_INSERT:
    case VK_DELETE:
    case VK_DECIMAL:
    case VK_F5:
    case VK_OEM_MINUS:
    case VK_OEM_PERIOD: return true;
    default: break;
    }
    return (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9') ||
           (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9);
}

// Alt+Tab switches to another window: Windows' own.
bool keptByWindows(WPARAM virtualKey, const HeldModifiers& held) {
    return virtualKey == VK_TAB && held.alt;
}

} // namespace

HeldModifiers heldModifiers(LPARAM flags) {
    const bool alt = (HIWORD(flags) & KF_ALTDOWN) != 0 || keyStateDown(VK_MENU);
    return HeldModifiers{alt, keyStateDown(VK_CONTROL), keyStateDown(VK_SHIFT),
                         keyStateDown(VK_LWIN) || keyStateDown(VK_RWIN)};
}

KeyShift keyShift(const HeldModifiers& held) {
    KeyShift bits = 0;
    if (held.shift) bits |= shift::Shift;
    if (held.alt) bits |= shift::Alt;
    if (held.ctrl) bits |= shift::Ctrl;
    return bits;
}

std::optional<std::uint16_t> gameKey(UINT message, WPARAM virtualKey, const HeldModifiers& held) {
    if (!keyDown(message) || !readableKey(virtualKey) || keptByWindows(virtualKey, held))
        return std::nullopt;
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
