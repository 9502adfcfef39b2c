// The first hop of a key press, a click and a drag: SDL's keys and buttons in the toolkit's codes.
// The desktop's run of the shared key table turns each row into the key SDL reports on X11 for that
// physical key and those modifiers (the keypad's keys by their digits, NumLock off); the mapping
// must give the game what the table expects on the desktop.
#include "backends/sdl/SdlInput.h"
#include "GameKeyTable.h"
#include "core/toolkit/Form.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace zarvok {
namespace {

using zarvok::testing::GameKeyCase;

// What SDL reports for a physical key: its scan code, its key code, and the modifier that the
// key itself holds down.
struct DesktopKey {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 ownModifier = KMOD_NONE;
};

DesktopKey namedKey(SDL_Scancode scancode, Uint16 ownModifier = KMOD_NONE) {
    return {scancode, SDL_SCANCODE_TO_KEYCODE(scancode), ownModifier};
}

const std::map<std::string, DesktopKey>& desktopKeys() {
    static const std::map<std::string, DesktopKey> keys = {
        {"Enter", {SDL_SCANCODE_RETURN, SDLK_RETURN}},
        {"NumpadEnter", namedKey(SDL_SCANCODE_KP_ENTER)},
        {"Escape", {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE}},
        {"Space", {SDL_SCANCODE_SPACE, SDLK_SPACE}},
        {"Tab", {SDL_SCANCODE_TAB, SDLK_TAB}},
        {"Backspace", {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE}},
        {"PageUp", namedKey(SDL_SCANCODE_PAGEUP)},
        {"PageDown", namedKey(SDL_SCANCODE_PAGEDOWN)},
        {"Home", namedKey(SDL_SCANCODE_HOME)},
        {"ArrowLeft", namedKey(SDL_SCANCODE_LEFT)},
        {"ArrowUp", namedKey(SDL_SCANCODE_UP)},
        {"ArrowRight", namedKey(SDL_SCANCODE_RIGHT)},
        {"ArrowDown", namedKey(SDL_SCANCODE_DOWN)},
        {"Numpad2", namedKey(SDL_SCANCODE_KP_2)},
        {"Numpad3", namedKey(SDL_SCANCODE_KP_3)},
        {"Numpad4", namedKey(SDL_SCANCODE_KP_4)},
        {"Numpad6", namedKey(SDL_SCANCODE_KP_6)},
        {"Numpad8", namedKey(SDL_SCANCODE_KP_8)},
        {"Numpad9", namedKey(SDL_SCANCODE_KP_9)},
        {"NumpadAdd", namedKey(SDL_SCANCODE_KP_PLUS)},
        {"Numpad0", namedKey(SDL_SCANCODE_KP_0)},
        {"NumpadDecimal", namedKey(SDL_SCANCODE_KP_PERIOD)},
        {"Insert", namedKey(SDL_SCANCODE_INSERT)},
        {"Delete", {SDL_SCANCODE_DELETE, SDLK_DELETE}},
        {"Minus", {SDL_SCANCODE_MINUS, SDLK_MINUS}},
        {"Period", {SDL_SCANCODE_PERIOD, SDLK_PERIOD}},
        {"Digit0", {SDL_SCANCODE_0, SDLK_0}},
        {"Digit3", {SDL_SCANCODE_3, SDLK_3}},
        {"F4", namedKey(SDL_SCANCODE_F4)},
        {"F5", namedKey(SDL_SCANCODE_F5)},
        {"F11", namedKey(SDL_SCANCODE_F11)},
        {"ShiftLeft", namedKey(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT)},
        {"ControlLeft", namedKey(SDL_SCANCODE_LCTRL, KMOD_LCTRL)},
        {"AltLeft", namedKey(SDL_SCANCODE_LALT, KMOD_LALT)},
    };
    return keys;
}

// A letter key "KeyA" to "KeyZ", or one of the named keys above.
std::optional<DesktopKey> desktopKey(const std::string& name) {
    if (name.size() == 4 && name.rfind("Key", 0) == 0 && name[3] >= 'A' && name[3] <= 'Z') {
        const int letter = name[3] - 'A';
        return DesktopKey{SDL_Scancode(SDL_SCANCODE_A + letter), SDLK_a + letter};
    }
    const auto named = desktopKeys().find(name);
    if (named == desktopKeys().end()) return std::nullopt;
    return named->second;
}

SDL_Keysym keysymOf(const GameKeyCase& row, const DesktopKey& key) {
    SDL_Keysym keysym{};
    keysym.scancode = key.scancode;
    keysym.sym = key.sym;
    keysym.mod = key.ownModifier;
    if (row.shift) keysym.mod |= KMOD_LSHIFT;
    if (row.ctrl) keysym.mod |= KMOD_LCTRL;
    if (row.alt) keysym.mod |= KMOD_LALT;
    if (row.meta) keysym.mod |= KMOD_LGUI;
    return keysym;
}

TEST(SdlInput, EveryRowOfTheKeyTableGivesTheGameWhatTheDesktopShould) {
    const std::vector<GameKeyCase> rows = zarvok::testing::gameKeyTable();
    ASSERT_FALSE(rows.empty());
    for (const GameKeyCase& row : rows) {
        const std::optional<DesktopKey> key = desktopKey(row.key);
        if (!key) {
            ADD_FAILURE() << row << ": no desktop key for " << row.key << " here";
            continue;
        }
        EXPECT_EQ(virtualKey(keysymOf(row, *key)), row.expectedOn("desktop")) << row;
    }
}

struct KeyCase {
    const char* name;
    SDL_Keycode key;
    Uint16 modifiers;
    std::optional<std::uint16_t> code;
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
    return out << c.name;
}

std::string caseName(const ::testing::TestParamInfo<KeyCase>& param) {
    return param.param.name;
}

class VirtualKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeyTable, MapsTheKeyToItsVirtualKeyCode) {
    const KeyCase& c = GetParam();
    SDL_Keysym keysym{};
    keysym.sym = c.key;
    keysym.mod = c.modifiers;
    EXPECT_EQ(virtualKey(keysym), c.code);
}

INSTANTIATE_TEST_SUITE_P(LettersAndDigits, VirtualKeyTable,
                         ::testing::Values(KeyCase{"A", SDLK_a, KMOD_NONE, std::uint16_t('A')},
                                           KeyCase{"Z", SDLK_z, KMOD_NONE, std::uint16_t('Z')},
                                           KeyCase{"Digit0", SDLK_0, KMOD_NONE, std::uint16_t('0')},
                                           KeyCase{"Digit9", SDLK_9, KMOD_NONE, std::uint16_t('9')},
                                           KeyCase{"CapsLockS", SDLK_s, KMOD_CAPS, vk::KeyS}),
                         caseName);

// With NumLock on the keypad's keys are its digits (which only the level editor reads); its Enter
// stays Enter. The locks change nothing else.
INSTANTIATE_TEST_SUITE_P(
    Locks, VirtualKeyTable,
    ::testing::Values(
        KeyCase{"NumLockKeypad4", SDLK_KP_4, KMOD_NUM, std::uint16_t(vk::Numpad0 + 4)},
        KeyCase{"NumLockKeypad8", SDLK_KP_8, KMOD_NUM, std::uint16_t(vk::Numpad0 + 8)},
        KeyCase{"NumLockKeypad6", SDLK_KP_6, KMOD_NUM, std::uint16_t(vk::Numpad0 + 6)},
        KeyCase{"NumLockKeypad2", SDLK_KP_2, KMOD_NUM, std::uint16_t(vk::Numpad0 + 2)},
        KeyCase{"NumLockKeypad9", SDLK_KP_9, KMOD_NUM, std::uint16_t(vk::Numpad0 + 9)},
        KeyCase{"NumLockKeypad3", SDLK_KP_3, KMOD_NUM, std::uint16_t(vk::Numpad0 + 3)},
        KeyCase{"NumLockShiftKeypad4", SDLK_KP_4, KMOD_NUM | KMOD_LSHIFT,
                std::uint16_t(vk::Numpad0 + 4)},
        KeyCase{"NumLockKeypad0", SDLK_KP_0, KMOD_NUM, vk::Numpad0},
        KeyCase{"NumLockKeypadPeriod", SDLK_KP_PERIOD, KMOD_NUM, vk::Decimal},
        KeyCase{"NumLockKeypadEnter", SDLK_KP_ENTER, KMOD_NUM, vk::Return},
        KeyCase{"NumLockLeft", SDLK_LEFT, KMOD_NUM, vk::Left},
        KeyCase{"NumLockCapsLockSpace", SDLK_SPACE, KMOD_NUM | KMOD_CAPS, vk::Space},
        KeyCase{"CapsLockKeypad4", SDLK_KP_4, KMOD_CAPS, vk::Left},
        KeyCase{"NumLockAltEnter", SDLK_RETURN, KMOD_NUM | KMOD_LALT, std::nullopt}),
    caseName);

// The window's full-screen keys with either Alt; with more than Alt held Enter is the game's.
INSTANTIATE_TEST_SUITE_P(
    WindowModeKeys, VirtualKeyTable,
    ::testing::Values(KeyCase{"AltGrEnter", SDLK_RETURN, KMOD_RALT, std::nullopt},
                      KeyCase{"CtrlAltEnter", SDLK_RETURN, KMOD_LCTRL | KMOD_LALT, vk::Return},
                      KeyCase{"ShiftF11", SDLK_F11, KMOD_LSHIFT, std::nullopt}),
    caseName);

// The keypad's other keys with NumLock off (Home, End, its middle key), a function key and a key
// SDL cannot name.
INSTANTIATE_TEST_SUITE_P(KeysTheGameIgnores, VirtualKeyTable,
                         ::testing::Values(KeyCase{"Keypad7", SDLK_KP_7, KMOD_NONE, std::nullopt},
                                           KeyCase{"Keypad1", SDLK_KP_1, KMOD_NONE, std::nullopt},
                                           KeyCase{"Keypad5", SDLK_KP_5, KMOD_NONE, std::nullopt},
                                           KeyCase{"F1", SDLK_F1, KMOD_NONE, std::nullopt},
                                           KeyCase{"Unknown", SDLK_UNKNOWN, KMOD_NONE,
                                                   std::nullopt}),
                         caseName);

TEST(HeldShift, GivesEachModifierItsBitWhicheverSideItIsOn) {
    EXPECT_EQ(heldShift(KMOD_NONE), 0);
    EXPECT_EQ(heldShift(KMOD_RCTRL), shift::Ctrl);
    EXPECT_EQ(heldShift(KMOD_LSHIFT | KMOD_RALT), shift::Shift | shift::Alt);
    EXPECT_EQ(heldShift(KMOD_NUM | KMOD_CAPS), 0) << "the locks are no modifiers";
}

TEST(ToolkitButton, NumbersTheButtonsAsTheToolkitDoes) {
    EXPECT_EQ(toolkitButton(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(toolkitButton(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(toolkitButton(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(toolkitButton(SDL_BUTTON_X1), 3);
    EXPECT_EQ(toolkitButton(SDL_BUTTON_X2), 4);
}

// A motion is a drag of the button its state holds (the left one of several), and no drag
// without a button.
TEST(DragButton, IsTheHeldButtonAsTheToolkitNumbersIt) {
    const struct {
        Uint32 state;
        std::optional<int> button;
    } cases[] = {
        {0, std::nullopt},
        {SDL_BUTTON_LMASK, 0},
        {SDL_BUTTON_RMASK, 1},
        {SDL_BUTTON_MMASK, 2},
        {SDL_BUTTON_X1MASK, 3},
        {SDL_BUTTON_X2MASK, 4},
        {SDL_BUTTON_RMASK | SDL_BUTTON_LMASK, 0},
        {SDL_BUTTON_RMASK | SDL_BUTTON_MMASK, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(dragButton(c.state), c.button) << "state " << c.state;
}

} // namespace
} // namespace zarvok
