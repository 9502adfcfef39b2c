#include "core/controls/GameControls.h"

#include "core/toolkit/VirtualKeys.h"

#include <utility>

namespace zarvok {

namespace {

using Names = std::vector<std::string_view>;

TouchButton touchButton(std::string_view group, std::string_view label, std::string_view name) {
    TouchButton button;
    button.group = group;
    button.label = label;
    button.name = name;
    return button;
}

TouchButton steer(std::string_view className, std::string_view label, std::string_view name) {
    TouchButton button = touchButton("steer", label, name);
    button.className = className;
    return button;
}

TouchButton action(std::string_view label, std::string_view name,
                   std::string_view editorLabel = {}) {
    TouchButton button = touchButton("actions", label, name);
    button.editorLabel = editorLabel;
    return button;
}

TouchButton withClass(TouchButton button, std::string_view className) {
    button.className = className;
    return button;
}

TouchButton gameOnly(TouchButton button) {
    button.gameOnly = true;
    return button;
}

GameControl keyboardKey(std::string_view what, std::uint16_t key, Names keys, Names keyNames) {
    GameControl control;
    control.what = what;
    control.key = key;
    control.keys = std::move(keys);
    control.keyNames = std::move(keyNames);
    return control;
}

// A control of the game: its keys, its controller button and its touch button.
GameControl gameKey(std::string_view what, std::uint16_t key, Names keys, Names keyNames,
                    PadButton button, const TouchButton& touch) {
    GameControl control = keyboardKey(what, key, std::move(keys), std::move(keyNames));
    control.padButtons = {button};
    control.touch = touch;
    return control;
}

// A direction, which a controller's D-pad and the touch button hold.
GameControl direction(std::string_view what, std::uint16_t key, Names keys, PadButton button,
                      const TouchButton& touch) {
    // The page names an arrow key as the main block's arrow is named.
    const Names keyNames = {keys.front()};
    GameControl control = gameKey(what, key, std::move(keys), keyNames, button, touch);
    control.holds = true;
    return control;
}

GameControl editorKey(std::string_view what, std::uint16_t key, Names keys) {
    // The page names the editor's keys as the main block's key is named.
    const Names keyNames = {keys.front()};
    GameControl control = keyboardKey(what, key, std::move(keys), keyNames);
    control.editorOnly = true;
    return control;
}

std::vector<GameControl> makeGameControls() {
    using enum PadButton;
    return {
        direction("up", vk::Up, {"ArrowUp", "Numpad8"}, DpadUp, steer("up", "\u25b2", "Up")),
        direction("left", vk::Left, {"ArrowLeft", "Numpad4"}, DpadLeft,
                  steer("left", "\u25c0", "Left")),
        direction("right", vk::Right, {"ArrowRight", "Numpad6"}, DpadRight,
                  steer("right", "\u25b6", "Right")),
        direction("down", vk::Down, {"ArrowDown", "Numpad2"}, DpadDown,
                  steer("down", "\u25bc", "Down")),
        // Spacebar: older browsers' name of Space.
        gameKey("fire", vk::Space, {"Space"}, {" ", "Spacebar"}, A,
                withClass(action("Fire", "Fire", "Next cell"), "fire")),
        gameKey("start", vk::Return, {"Enter", "NumpadEnter"}, {"Enter"}, Start,
                action("Start", "Start", "Paint")),
        gameKey("stop, or quit when no game runs", vk::Escape, {"Escape"}, {"Escape"}, Back,
                action("Stop", "Stop", "Leave")),
        gameKey("previous level", vk::Next, {"PageDown", "Numpad3"}, {"PageDown"}, LeftShoulder,
                action("Level \u2212", "Previous level")),
        gameKey("next level", vk::Prior, {"PageUp", "Numpad9"}, {"PageUp"}, RightShoulder,
                action("Level +", "Next level")),
        gameKey("sound on or off", vk::KeyS, {"KeyS"}, {}, Y, gameOnly(action("Sound", "Sound"))),
        editorKey("erase a setting's last character", vk::Back, {"Backspace"}),
        editorKey("next setting (Shift: the one before)", vk::Tab, {"Tab"}),
        editorKey("add a level", vk::Insert, {"Insert", "Numpad0"}),
        editorKey("delete the level (with Ctrl)", vk::Delete, {"Delete", "NumpadDecimal"}),
        editorKey("play-test", vk::F5, {"F5"}),
    };
}

} // namespace

std::span<const GameControl> gameControls() {
    static const std::vector<GameControl> controls = makeGameControls();
    return controls;
}

} // namespace zarvok
