// The Windows run of the shared key table: each row becomes the message Windows sends for that
// key and those modifiers (WM_SYSKEYDOWN when Alt is held without Ctrl, the virtual-key code, the
// scan code and the extended-key bit that tells the main block's arrows, PgUp, PgDn and Enter
// from the keypad's), and the window's mapping must give the game what the table expects.
#include "backends/win32/WinInput.h"
#include "GameKeyTable.h"
#include "core/toolkit/Form.h"

#include <gtest/gtest.h>

#include <map>

namespace zarvok::test {
namespace {

using zarvok::testing::GameKeyCase;

// What Windows reports for a physical key: its virtual-key code (the keypad's with NumLock off),
// its scan code and whether it is an extended key.
struct WindowsKey {
    WPARAM virtualKey;
    int scanCode;
    bool extended = false;
};

const std::map<std::string, WindowsKey>& windowsKeys() {
    static const std::map<std::string, WindowsKey> keys = {
        {"Enter", {VK_RETURN, 0x1C}},
        {"NumpadEnter", {VK_RETURN, 0x1C, true}},
        {"Escape", {VK_ESCAPE, 0x01}},
        {"Space", {VK_SPACE, 0x39}},
        {"PageUp", {VK_PRIOR, 0x49, true}},
        {"PageDown", {VK_NEXT, 0x51, true}},
        {"ArrowLeft", {VK_LEFT, 0x4B, true}},
        {"ArrowUp", {VK_UP, 0x48, true}},
        {"ArrowRight", {VK_RIGHT, 0x4D, true}},
        {"ArrowDown", {VK_DOWN, 0x50, true}},
        {"Numpad4", {VK_LEFT, 0x4B}},
        {"Numpad8", {VK_UP, 0x48}},
        {"Numpad6", {VK_RIGHT, 0x4D}},
        {"Numpad2", {VK_DOWN, 0x50}},
        {"Numpad9", {VK_PRIOR, 0x49}},
        {"Numpad3", {VK_NEXT, 0x51}},
        {"KeyS", {'S', 0x1F}},
        {"KeyW", {'W', 0x11}},
        {"KeyR", {'R', 0x13}},
        {"KeyL", {'L', 0x26}},
        {"KeyT", {'T', 0x14}},
        {"KeyN", {'N', 0x31}},
        {"F4", {VK_F4, 0x3E}},
        {"F5", {VK_F5, 0x3F}},
        {"F11", {VK_F11, 0x57}},
        {"Tab", {VK_TAB, 0x0F}},
        {"ShiftLeft", {VK_SHIFT, 0x2A}},
        {"ControlLeft", {VK_CONTROL, 0x1D}},
        {"AltLeft", {VK_MENU, 0x38}},
        {"Home", {VK_HOME, 0x47, true}},
        {"Backspace", {VK_BACK, 0x0E}},
        {"NumpadAdd", {VK_ADD, 0x4E}},
        {"Numpad0", {VK_INSERT, 0x52}},
        {"NumpadDecimal", {VK_DELETE, 0x53}},
        {"Insert", {VK_INSERT, 0x52, true}},
        {"Delete", {VK_DELETE, 0x53, true}},
        {"Digit0", {'0', 0x0B}},
        {"Digit3", {'3', 0x04}},
        {"Minus", {VK_OEM_MINUS, 0x0C}},
        {"Period", {VK_OEM_PERIOD, 0x34}},
        {"KeyC", {'C', 0x2E}},
        {"KeyD", {'D', 0x20}},
        {"KeyV", {'V', 0x2F}},
        {"KeyY", {'Y', 0x15}},
        {"KeyZ", {'Z', 0x2C}},
    };
    return keys;
}

struct KeyMessage {
    UINT message;
    WPARAM virtualKey;
    LPARAM flags;
    HeldModifiers held;
};

constexpr LPARAM ExtendedBit = LPARAM(1) << 24;
constexpr LPARAM AltBit = LPARAM(1) << 29;     // the context code: Alt is down
constexpr LPARAM WasDownBit = LPARAM(1) << 30; // an auto-repeat of a key held down

// The key-down message of a row: with Alt held (and Ctrl not, which would make Ctrl+Alt the
// AltGr of many keyboards) Windows sends WM_SYSKEYDOWN with the context bit; Alt itself too.
KeyMessage keyDown(const GameKeyCase& row, const WindowsKey& key) {
    const bool alt = (row.alt || key.virtualKey == VK_MENU) && !row.ctrl;
    LPARAM flags = 1 | (LPARAM(key.scanCode) << 16);
    if (key.extended) flags |= ExtendedBit;
    if (alt) flags |= AltBit;
    return KeyMessage{alt ? UINT(WM_SYSKEYDOWN) : UINT(WM_KEYDOWN), key.virtualKey, flags,
                      HeldModifiers{row.alt, row.ctrl, row.shift, row.meta}};
}

TEST(WinInput, EveryRowOfTheKeyTableGivesTheGameWhatWindowsShould) {
    const std::vector<GameKeyCase> rows = zarvok::testing::gameKeyTable();
    ASSERT_FALSE(rows.empty());
    for (const GameKeyCase& row : rows) {
        const auto key = windowsKeys().find(row.key);
        if (key == windowsKeys().end()) {
            ADD_FAILURE() << row << ": no Windows key for " << row.key << " here";
            continue;
        }
        const KeyMessage down = keyDown(row, key->second);
        const std::optional<std::uint16_t> expected = row.expectedOn("windows");
        // Held down, the key repeats: every repeat counts as a press, as the first.
        EXPECT_EQ(gameKey(down.message, down.virtualKey, down.held), expected) << row;
    }
}

// With NumLock on, the keypad's digits and point send codes of their own, which the level editor
// reads, Alt held or not; its other keys stay none.
TEST(WinInput, TheKeypadsDigitsAndPointWithNumLockOnAreTheirOwnKeys) {
    for (int digit = 0; digit <= 9; ++digit) {
        const WPARAM key = VK_NUMPAD0 + WPARAM(digit);
        const auto expected = std::uint16_t(vk::Numpad0 + digit);
        EXPECT_EQ(gameKey(WM_KEYDOWN, key, {}), expected) << "keypad " << digit;
        EXPECT_EQ(gameKey(WM_SYSKEYDOWN, key, HeldModifiers{true}), expected)
            << "Alt+keypad " << digit;
    }
    EXPECT_EQ(gameKey(WM_KEYDOWN, VK_DECIMAL, {}), vk::Decimal);
    for (WPARAM other : {VK_ADD, VK_SUBTRACT, VK_MULTIPLY, VK_DIVIDE, VK_NUMLOCK})
        EXPECT_EQ(gameKey(WM_KEYDOWN, other, {}), std::nullopt)
            << "virtual key 0x" << std::hex << other;
}

// The game is told of Shift, Alt and Ctrl, whichever are held; the Windows key is not one.
TEST(WinInput, KeyShiftGivesEachModifierItsBit) {
    EXPECT_EQ(keyShift(HeldModifiers{}), 0);
    EXPECT_EQ(keyShift(HeldModifiers{false, true}), shift::Ctrl);
    EXPECT_EQ(keyShift(HeldModifiers{true, false, true}), shift::Shift | shift::Alt);
    EXPECT_EQ(keyShift(HeldModifiers{true, true, true}), shift::Shift | shift::Alt | shift::Ctrl);
    EXPECT_EQ(keyShift(HeldModifiers{false, false, false, true}), 0);
}

// Releases and the characters TranslateMessage makes of a key never reach the game: it reads
// each key once, as it goes down.
TEST(WinInput, ReleasesAndCharactersAreNotKeys) {
    const UINT others[] = {WM_KEYUP, WM_SYSKEYUP, WM_CHAR, WM_SYSCHAR, WM_DEADCHAR};
    for (const GameKeyCase& row : zarvok::testing::gameKeyTable()) {
        const auto key = windowsKeys().find(row.key);
        if (key == windowsKeys().end()) continue; // named by the test above
        const KeyMessage down = keyDown(row, key->second);
        for (UINT message : others)
            EXPECT_EQ(gameKey(message, down.virtualKey, down.held), std::nullopt)
                << row << ", message 0x" << std::hex << message;
    }
}

// F11 and Alt+Enter switch the window mode as they go down, never again while held; the same
// keys with other modifiers are the game's (Enter) or nothing. Messages in order, at their times.
TEST(WinInput, F11AndAltEnterSwitchTheWindowModeOnceAPress) {
    const struct {
        const char* name;
        UINT message;
        WPARAM virtualKey;
        LPARAM flags;
        HeldModifiers held;
        DWORD timeMs;
        bool switches;
    } messages[] = {
        {"F11", WM_KEYDOWN, VK_F11, 0, {}, 1000, true},
        {"F11 held", WM_KEYDOWN, VK_F11, WasDownBit, {}, 1500, false},
        {"F11 held on", WM_KEYDOWN, VK_F11, WasDownBit, {}, 1533, false},
        {"F11 let go", WM_KEYUP, VK_F11, WasDownBit, {}, 1600, false},
        {"Shift+F11", WM_KEYDOWN, VK_F11, 0, {false, false, true, false}, 2000, true},
        {"Alt+Enter", WM_SYSKEYDOWN, VK_RETURN, AltBit, {true}, 3000, true},
        {"Alt+Enter held", WM_SYSKEYDOWN, VK_RETURN, AltBit | WasDownBit, {true}, 3500, false},
        {"Alt+keypad Enter", WM_SYSKEYDOWN, VK_RETURN, AltBit | ExtendedBit, {true}, 4000, true},
        {"Ctrl+Alt+Enter", WM_KEYDOWN, VK_RETURN, 0, {true, true}, 5000, false},
        {"Enter", WM_KEYDOWN, VK_RETURN, 0, {}, 6000, false},
        {"F10", WM_SYSKEYDOWN, VK_F10, 0, {}, 7000, false},
        // F11's last release was lost: its next press says it repeats, long after any repeat.
        {"F11 after a lost release", WM_KEYDOWN, VK_F11, WasDownBit, {}, 9000, true},
        {"F11 after a lost release, held", WM_KEYDOWN, VK_F11, WasDownBit, {}, 9500, false},
    };
    WindowModeKeyPresses presses;
    for (const auto& m : messages) {
        EXPECT_EQ(presses.switches(m.message, m.virtualKey, m.flags, m.held, m.timeMs), m.switches)
            << m.name;
    }
    EXPECT_EQ(gameKey(WM_KEYDOWN, VK_RETURN, HeldModifiers{true, true}), vk::Return)
        << "Ctrl+Alt+Enter is the game's Enter, as on the desktop";
}

} // namespace
} // namespace zarvok::test
