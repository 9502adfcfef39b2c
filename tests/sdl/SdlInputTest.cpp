// The first hop of a key press and a click: SDL's keys and buttons in the toolkit's codes.
#include "platform/sdl/SdlInput.h"
#include "platform/Form.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace zarvok {
namespace {

// One row of the key table. An empty code means that the key must give no code at all, which is a
// different answer from code 0.
struct KeyCase {
    const char* name;
    SDL_Keycode key;
    std::optional<std::uint16_t> code;
};

// GoogleTest prints a failing parameter through this operator, so a failure shows the key's name
// instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
    return out << c.name;
}

// The name becomes part of the test's name, so it must be unique within its suite and hold only
// letters, digits and underscores: "KeypadEnter", not "Keypad Enter".
std::string caseName(const ::testing::TestParamInfo<KeyCase>& param) {
    return param.param.name;
}

class VirtualKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeyTable, MapsTheKeyToItsVirtualKeyCode) {
    const KeyCase& c = GetParam();
    // A plain code in the table becomes a filled optional, so this one comparison serves both
    // mapped and ignored keys.
    EXPECT_EQ(virtualKey(c.key), c.code);
}

// Every key the game reads, the keypad Enter beside the main one, and keys it ignores.
INSTANTIATE_TEST_SUITE_P(KeysTheGameReads, VirtualKeyTable,
                         ::testing::Values(KeyCase{"Return", SDLK_RETURN, vk::Return},
                                           KeyCase{"KeypadEnter", SDLK_KP_ENTER, vk::Return},
                                           KeyCase{"Escape", SDLK_ESCAPE, vk::Escape},
                                           KeyCase{"Space", SDLK_SPACE, vk::Space},
                                           KeyCase{"PageUp", SDLK_PAGEUP, vk::Prior},
                                           KeyCase{"PageDown", SDLK_PAGEDOWN, vk::Next},
                                           KeyCase{"Left", SDLK_LEFT, vk::Left},
                                           KeyCase{"Up", SDLK_UP, vk::Up},
                                           KeyCase{"Right", SDLK_RIGHT, vk::Right},
                                           KeyCase{"Down", SDLK_DOWN, vk::Down},
                                           KeyCase{"S", SDLK_s, vk::KeyS}),
                         caseName);

// SDL's letter keycodes are the lower-case characters, while the codes expected here are the
// upper-case ones: SDLK_a is 97 and must give 65. Digits keep their value. The first and last of
// each range catch a bound that is off by one.
INSTANTIATE_TEST_SUITE_P(LettersAndDigits, VirtualKeyTable,
                         ::testing::Values(KeyCase{"A", SDLK_a, std::uint16_t('A')},
                                           KeyCase{"Z", SDLK_z, std::uint16_t('Z')},
                                           KeyCase{"Digit0", SDLK_0, std::uint16_t('0')},
                                           KeyCase{"Digit9", SDLK_9, std::uint16_t('9')}),
                         caseName);

// Tab and Backspace have small character values (9 and 8) as SDL keycodes, so a mapping that
// passed unknown keycodes through would fail here.
INSTANTIATE_TEST_SUITE_P(KeysTheGameIgnores, VirtualKeyTable,
                         ::testing::Values(KeyCase{"F1", SDLK_F1, std::nullopt},
                                           KeyCase{"LeftShift", SDLK_LSHIFT, std::nullopt},
                                           KeyCase{"Tab", SDLK_TAB, std::nullopt},
                                           KeyCase{"Backspace", SDLK_BACKSPACE, std::nullopt},
                                           KeyCase{"Home", SDLK_HOME, std::nullopt},
                                           KeyCase{"Keypad8", SDLK_KP_8, std::nullopt},
                                           KeyCase{"KeypadPlus", SDLK_KP_PLUS, std::nullopt},
                                           KeyCase{"Unknown", SDLK_UNKNOWN, std::nullopt}),
                         caseName);

// SDL counts left 1, middle 2, right 3, so subtracting one is not enough: right and middle also
// change places. The extra buttons 4 and 5 do become 3 and 4.
TEST(ToolkitButton, NumbersTheButtonsAsTheToolkitDoes) {
    EXPECT_EQ(toolkitButton(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(toolkitButton(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(toolkitButton(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(toolkitButton(SDL_BUTTON_X1), 3);
    EXPECT_EQ(toolkitButton(SDL_BUTTON_X2), 4);
}

} // namespace
} // namespace zarvok
