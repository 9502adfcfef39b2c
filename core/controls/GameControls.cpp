/*
 * Builds, when the program is compiled, one row for each control that ties a virtual key to the
 * keyboard keys, controller buttons and touch button that give it. The builders direction, gameKey
 * and editorKey each fix the fields that make a row of their sort, so a row in Controls states
 * only what differs. Rows hold views into the constant arrays here and copy nothing; those arrays
 * have static storage, so what gameControls() hands out stays valid for the whole run.
 * Gamepads.cpp searches the rows from the front and takes the first that lists a button.
 */
#include "core/controls/GameControls.h"

#include "core/toolkit/VirtualKeys.h"

#include <array>
#include <optional>

namespace zarvok {

namespace {

using enum PadButton;

// The keys, the page's key names and the controller buttons of each control. The page names an
// arrow and an editor's key as the main block's key is named; Spacebar is older browsers' name
// of Space.
constexpr std::string_view UpKeys[] = {"ArrowUp", "Numpad8"};
constexpr std::string_view LeftKeys[] = {"ArrowLeft", "Numpad4"};
constexpr std::string_view RightKeys[] = {"ArrowRight", "Numpad6"};
constexpr std::string_view DownKeys[] = {"ArrowDown", "Numpad2"};
constexpr std::string_view FireKeys[] = {"Space"};
// The page's name for this key is the character itself, not the code "Space", so firstOf(FireKeys)
// would not do and fire has a name list of its own.
constexpr std::string_view FireNames[] = {" ", "Spacebar"};
// Both keys report the name "Enter" on the page, so the first entry serves as the name of either.
constexpr std::string_view StartKeys[] = {"Enter", "NumpadEnter"};
constexpr std::string_view StopKeys[] = {"Escape"};
constexpr std::string_view PreviousLevelKeys[] = {"PageDown", "Numpad3"};
constexpr std::string_view NextLevelKeys[] = {"PageUp", "Numpad9"};
constexpr std::string_view SoundKeys[] = {"KeyS"};
constexpr std::string_view BackspaceKeys[] = {"Backspace"};
constexpr std::string_view TabKeys[] = {"Tab"};
constexpr std::string_view InsertKeys[] = {"Insert", "Numpad0"};
constexpr std::string_view DeleteKeys[] = {"Delete", "NumpadDecimal"};
constexpr std::string_view F5Keys[] = {"F5"};

// Each button stands in one list only, since a lookup stops at the first row that has it. B and X
// stand in none, so padButtonKey gives no key for them.
constexpr PadButton UpButtons[] = {DpadUp};
constexpr PadButton LeftButtons[] = {DpadLeft};
constexpr PadButton RightButtons[] = {DpadRight};
constexpr PadButton DownButtons[] = {DpadDown};
constexpr PadButton FireButtons[] = {A};
constexpr PadButton StartButtons[] = {Start};
constexpr PadButton StopButtons[] = {Back};
constexpr PadButton PreviousLevelButtons[] = {LeftShoulder};
constexpr PadButton NextLevelButtons[] = {RightShoulder};
constexpr PadButton SoundButtons[] = {Y};

// The first key's name alone: how the page names an arrow or an editor's key.
constexpr std::span<const std::string_view> firstOf(std::span<const std::string_view> keys) {
    // The list must have at least one entry, with the one that is also a key name in front:
    // StartKeys gives just "Enter" and leaves out "NumpadEnter", which is a code and not a name.
    // The result views the caller's array.
    return keys.first(1);
}

constexpr TouchButton steer(std::string_view className, std::string_view label,
                            std::string_view name) {
    // The empty editorLabel keeps the arrow showing while the level editor is open.
    return {.group = "steer",
            .className = className,
            .label = label,
            .name = name,
            .editorLabel = {},
            .gameOnly = false};
}

constexpr TouchButton action(std::string_view label, std::string_view name,
                             std::string_view editorLabel = {}) {
    // Without an editorLabel the button shows the same text in the editor, as the two level
    // buttons do; Start passes "Paint" and changes.
    return {.group = "actions",
            .className = {},
            .label = label,
            .name = name,
            .editorLabel = editorLabel,
            .gameOnly = false};
}

// A direction, which a controller's D-pad and the touch button hold.
constexpr GameControl direction(std::string_view what, std::uint16_t key,
                                std::span<const std::string_view> keys,
                                std::span<const PadButton> buttons, const TouchButton& touch) {
    // With holds set, heldKey in Gamepads.cpp finds the key, so a button of this row gives a
    // HoldKey event when pressed and a ReleaseKey event when let go.
    return {.what = what,
            .key = key,
            .keys = keys,
            .keyNames = firstOf(keys),
            .padButtons = buttons,
            .holds = true,
            .touch = touch,
            .editorOnly = false};
}

// A key of the game: its keys, its controller button and its touch button; pressed once.
constexpr GameControl gameKey(std::string_view what, std::uint16_t key,
                              std::span<const std::string_view> keys,
                              std::span<const std::string_view> keyNames,
                              std::span<const PadButton> buttons, const TouchButton& touch) {
    // With holds off, a controller button gives a single Key event when it goes down and nothing
    // when it comes up.
    return {.what = what,
            .key = key,
            .keys = keys,
            .keyNames = keyNames,
            .padButtons = buttons,
            .holds = false,
            .touch = touch,
            .editorOnly = false};
}

// A key only the level editor reads.
constexpr GameControl editorKey(std::string_view what, std::uint16_t key,
                                std::span<const std::string_view> keys) {
    // With no controller buttons, a search by button can't end at this row, and the empty touch
    // leaves it without a touch button.
    return {.what = what,
            .key = key,
            .keys = keys,
            .keyNames = firstOf(keys),
            .padButtons = {},
            .holds = false,
            .touch = std::nullopt,
            .editorOnly = true};
}

// Written out in full because action() leaves the class name empty and this button has one.
constexpr TouchButton FireButton{.group = "actions",
                                 .className = "fire",
                                 .label = "Fire",
                                 .name = "Fire",
                                 .editorLabel = "Next cell",
                                 .gameOnly = false};
// Written out in full because action() sets gameOnly to false, and this button is hidden in the
// editor.
constexpr TouchButton SoundButton{.group = "actions",
                                  .className = {},
                                  .label = "Sound",
                                  .name = "Sound",
                                  .editorLabel = {},
                                  .gameOnly = true};

// The array takes its size from the rows. Stop passes StopKeys twice, since "Escape" is both the
// code and the name of its key; sound passes no names, since a letter is mapped by its character.
// As an example, LeftShoulder stands in the previous level's row, so it gives vk::Next, as
// PageDown and Numpad3 do.
constexpr std::array Controls{
    direction("up", vk::Up, UpKeys, UpButtons, steer("up", "\u25b2", "Up")),
    direction("left", vk::Left, LeftKeys, LeftButtons, steer("left", "\u25c0", "Left")),
    direction("right", vk::Right, RightKeys, RightButtons, steer("right", "\u25b6", "Right")),
    direction("down", vk::Down, DownKeys, DownButtons, steer("down", "\u25bc", "Down")),
    gameKey("fire", vk::Space, FireKeys, FireNames, FireButtons, FireButton),
    gameKey("start", vk::Return, StartKeys, firstOf(StartKeys), StartButtons,
            action("Start", "Start", "Paint")),
    gameKey("stop, or quit when no game runs", vk::Escape, StopKeys, StopKeys, StopButtons,
            action("Stop", "Stop", "Leave")),
    gameKey("previous level", vk::Next, PreviousLevelKeys, firstOf(PreviousLevelKeys),
            PreviousLevelButtons, action("Level \u2212", "Previous level")),
    gameKey("next level", vk::Prior, NextLevelKeys, firstOf(NextLevelKeys), NextLevelButtons,
            action("Level +", "Next level")),
    gameKey("sound on or off", vk::KeyS, SoundKeys, {}, SoundButtons, SoundButton),
    editorKey("erase a setting's last character", vk::Back, BackspaceKeys),
    editorKey("next setting (Shift: the one before)", vk::Tab, TabKeys),
    editorKey("add a level", vk::Insert, InsertKeys),
    editorKey("delete the level (with Ctrl)", vk::Delete, DeleteKeys),
    editorKey("play-test", vk::F5, F5Keys),
};

} // namespace

// The span views the static table, so a call copies nothing and pointers to its rows stay good.
std::span<const GameControl> gameControls() {
    return Controls;
}

} // namespace zarvok
