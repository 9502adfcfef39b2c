#pragma once
// The one table of the game's controls, which every backend and the page read: for each control
// the virtual key the game receives, the keyboard keys that give it, the controller buttons that
// give it and the page's touch button. The level editor's named keys stand in it too. How each
// backend reads it: core/controls/README.md.
#include "core/controls/Gamepads.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zarvok {

// A button of the page's touch controls.
struct TouchButton {
    std::string_view group;       // the page's group it stands in: "steer" or "actions"
    std::string_view className;   // its CSS class, or empty for none
    std::string_view label;       // what it shows (UTF-8)
    std::string_view name;        // its accessible name
    std::string_view editorLabel; // what it shows while the level editor is open; empty: label
    bool gameOnly = false;        // hidden while the level editor is open
};

struct GameControl {
    std::string_view what; // "fire", "next level", for readers
    std::uint16_t key = 0; // the virtual key the game receives (vk::)
    // The physical keys that give it, as KeyboardEvent.code names them (the keypad's with
    // NumLock off, where they are arrows, PgUp, PgDn, Insert and Delete).
    std::span<const std::string_view> keys;
    // The KeyboardEvent.key names the page maps to it by name; letters and digits it maps by
    // their character, so a letter's control has none.
    std::span<const std::string_view> keyNames;
    std::span<const PadButton> padButtons;
    // Held on a controller or a touch button, it repeats as a held keyboard key does; other
    // controls give one press.
    bool holds = false;
    std::optional<TouchButton> touch;
    bool editorOnly = false; // a key the level editor reads and the game ignores
};

// The game's controls, the touch buttons' in the page's order, then the editor's keys: constant
// data, made when the program is built.
std::span<const GameControl> gameControls();

} // namespace zarvok
