// The one table of the game's controls and the copies made from it: the page's controls.js and
// the rows of the shared key table that every backend's key mapping is tested against.
#include "core/controls/GameControls.h"
#include "GameKeyTable.h"
#include "GameKeyTableText.h"
#include "tools/GameKeyRows.h"
#include "tools/PageControls.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zarvok::test {
namespace {

using zarvok::testing::GameKeyCase;

// The lines of the generated module's array that starts with `export const name = [`.
std::vector<std::string> moduleEntries(const std::string& module, const std::string& name) {
    std::istringstream lines(module);
    std::string line;
    // The loop's work is all in its condition: it stops with the header line in hand, so the next
    // read is the array's first entry. If the header is missing, the stream is used up here and
    // the loop below adds nothing.
    while (std::getline(lines, line) && line != "export const " + name + " = [") {}
    std::vector<std::string> entries;
    while (std::getline(lines, line) && line != "];") entries.push_back(line);
    // The reading loop ends either at the closing bracket or at the end of the module, and the
    // last line read tells which. EXPECT is used because ASSERT returns without a value, which a
    // function that returns one can't do.
    EXPECT_EQ(line, "];") << name << " is no whole array";
    return entries;
}

// Gives a field's value as the module spells it: strings keep their quotes and escapes, so the
// name of the Up button comes back as 'Up' with its quotes, and its vk as 38. The search is
// case-sensitive, which keeps "label" from stopping at editorLabel and "name" from stopping at
// className.
std::string field(const std::string& entry, const std::string& name) {
    std::smatch found;
    // The quoted form is tried first, so a comma or brace inside a string does not end the value.
    // Anything else runs to the next comma or to the closing brace with its space.
    const std::regex pattern(name + ": ('(?:[^'\\\\]|\\\\.)*'|[^,}]+?)(?:,| \\})");
    EXPECT_TRUE(std::regex_search(entry, found, pattern)) << name << " in " << entry;
    // Without a match this is an empty string; the failed expectation above has then named the
    // field.
    return found[1];
}

// Each key, key name and controller button gives one control: a second would make the game's
// answer to it depend on the table's order.
TEST(GameControls, NoKeyNameOrButtonGivesTwoControls) {
    std::set<std::uint16_t> gameKeys;
    std::set<std::string_view> keys, keyNames;
    std::set<PadButton> buttons;
    for (const GameControl& control : gameControls()) {
        EXPECT_TRUE(gameKeys.insert(control.key).second) << control.what;
        EXPECT_FALSE(control.keys.empty()) << control.what << " has no keyboard key";
        for (const std::string_view key : control.keys)
            EXPECT_TRUE(keys.insert(key).second) << key << " of " << control.what;
        for (const std::string_view name : control.keyNames)
            EXPECT_TRUE(keyNames.insert(name).second) << name << " of " << control.what;
        for (const PadButton button : control.padButtons) {
            EXPECT_TRUE(buttons.insert(button).second) << int(button) << " of " << control.what;
            // The lookup by button must agree with the table row that lists the button.
            EXPECT_EQ(padButtonKey(button), control.key) << control.what;
        }
        if (control.touch) {
            EXPECT_TRUE(control.touch->group == "steer" || control.touch->group == "actions")
                << control.what;
        }
        EXPECT_FALSE(control.editorOnly && (control.touch || !control.padButtons.empty()))
            << control.what << ": the editor's keys are the keyboard's only";
    }
}

// A control added to the table is in the shared key table's rows, and so tested against every
// backend's key mapping, once its rows are written.
TEST(GameControls, TheSharedKeyTableHasTheRowsOfTheGamesControls) {
    const std::string table = zarvok::testing::GameKeyTableText;
    const std::size_t begin = table.find(tools::GameKeyRowsBegin);
    const std::size_t end = table.find(tools::GameKeyRowsEnd);
    // Fatal, because the subtraction below is unsigned and would wrap if a marker were missing or
    // the two stood in the wrong order.
    ASSERT_TRUE(begin != std::string::npos && end != std::string::npos && begin < end);
    const std::size_t rowsAt = begin + std::string(tools::GameKeyRowsBegin).size();
    // Compared character for character, so a change in the column spacing fails as well as a wrong
    // key.
    EXPECT_EQ(table.substr(rowsAt, end - rowsAt), tools::gameControlRows())
        << "the rows of the game's controls in tests/input/game-keys.txt are not the table's: "
           "cmake --build build --target zarvok_game_keys writes them";
}

TEST(GameControls, RowsOfTheSharedKeyTableAreWrittenBetweenTheirMarkersOnly) {
    const std::string before = "# head\nF11 - none -\n";
    const std::string after = "KeyS Shift 0x53 -\n";
    // One row that a control does have and one, KeyQ, that must vanish, which shows that the old
    // rows are replaced and not added to.
    const std::string stale = "Enter          -               0x0D       -\nKeyQ - 0x51 -\n";
    const std::string table =
        before + tools::GameKeyRowsBegin + stale + tools::GameKeyRowsEnd + after;
    const std::string written = tools::withGameControlRows(table);
    EXPECT_EQ(written, before + tools::GameKeyRowsBegin + tools::gameControlRows() +
                           tools::GameKeyRowsEnd + after);
    EXPECT_EQ(written.find("KeyQ"), std::string::npos);
    EXPECT_NE(tools::gameControlRows().find("Numpad9        -               0x21       -\n"),
              std::string::npos);
    // Backspace is among the page's named keys below, yet it must stay out of these rows.
    EXPECT_EQ(tools::gameControlRows().find("Backspace"), std::string::npos)
        << "the editor's keys are no game control's";
    // Without both markers in order there is no telling which rows to replace, so the writer must
    // throw instead of giving back a table.
    for (const std::string& broken : {std::string("no markers\n"),
                                      std::string(tools::GameKeyRowsEnd) + tools::GameKeyRowsBegin})
        EXPECT_THROW(tools::withGameControlRows(broken), std::runtime_error) << broken;
}

// The keys the page maps by their KeyboardEvent.key name: the page's named keys as they were.
TEST(PageControls, TheKeyboardKeysAreThePagesNamedKeys) {
    // A map, so the order of the module's entries doesn't matter here; of two entries for one key
    // the later would win.
    std::map<std::string, std::string> named;
    for (const std::string& entry : moduleEntries(tools::pageControlsModule(), "keyboardKeys"))
        named[field(entry, "key")] = field(entry, "vk");
    // The codes are compared as text: 0x0d passes, while 13 or 0x0D would not. Both names of the
    // space bar must give 0x20.
    const std::map<std::string, std::string> expected = {
        {"'Enter'", "0x0d"},     {"'Escape'", "0x1b"},    {"' '", "0x20"},
        {"'Spacebar'", "0x20"},  {"'PageUp'", "0x21"},    {"'PageDown'", "0x22"},
        {"'ArrowLeft'", "0x25"}, {"'ArrowUp'", "0x26"},   {"'ArrowRight'", "0x27"},
        {"'ArrowDown'", "0x28"}, {"'Backspace'", "0x08"}, {"'Tab'", "0x09"},
        {"'Insert'", "0x2d"},    {"'Delete'", "0x2e"},    {"'F5'", "0x74"},
    };
    EXPECT_EQ(named, expected);
}

TEST(PageControls, TheTouchButtonsAreThePagesInItsOrder) {
    const std::vector<std::string> buttons =
        moduleEntries(tools::pageControlsModule(), "touchButtons");
    std::vector<std::string> names;
    for (const std::string& button : buttons) names.push_back(field(button, "name"));
    EXPECT_EQ(names,
              (std::vector<std::string>{"'Up'", "'Left'", "'Right'", "'Down'", "'Fire'", "'Start'",
                                        "'Stop'", "'Previous level'", "'Next level'", "'Sound'"}));
    // Fatal, because the lines below index up to the tenth entry.
    ASSERT_EQ(buttons.size(), 10u);
    // Whole entries pin the order of the fields, the spacing and null for an absent label. The
    // label is the escape's text, not the arrow itself, and vk is decimal: 38 is the 0x26 of
    // ArrowUp.
    EXPECT_EQ(buttons[0], "  { group: 'steer', className: 'up', label: '\\u25b2', name: 'Up', "
                          "editorLabel: null, vk: 38, hold: true, gameOnly: false },");
    EXPECT_EQ(buttons[4], "  { group: 'actions', className: 'fire', label: 'Fire', name: 'Fire', "
                          "editorLabel: 'Next cell', vk: 32, hold: false, gameOnly: false },");
    EXPECT_EQ(field(buttons[7], "label"), "'Level \\u2212'");
    EXPECT_EQ(field(buttons[7], "className"), "null");
    EXPECT_EQ(field(buttons[9], "gameOnly"), "true");
}

// A touch button gives a key the keyboard gives too, so the shared key table tests it on every
// platform.
TEST(PageControls, EveryTouchButtonsKeyIsAKeyOfTheKeyTable) {
    std::set<int> keyboardKeys;
    for (const GameKeyCase& row : zarvok::testing::gameKeyTable()) {
        // A touch button carries a key code without modifiers, so a row that needs a modifier, or
        // whose key is kept by something else, can't vouch for it.
        const bool alone = !row.shift && !row.ctrl && !row.alt && !row.meta && row.keptBy.empty();
        if (alone && row.gameKey) keyboardKeys.insert(*row.gameKey);
    }
    // stoi reads decimal, as touchButtons writes its codes; a value such as 0x26 would be read as
    // 0 and fail. A field that isn't found gives an empty string, on which stoi throws.
    for (const std::string& button : moduleEntries(tools::pageControlsModule(), "touchButtons"))
        EXPECT_EQ(keyboardKeys.count(std::stoi(field(button, "vk"))), 1u) << button;
}

TEST(PageControls, StringsAreWrittenInAsciiWithEscapes) {
    const struct {
        std::string utf8;
        std::string javaScript;
    } cases[] = {
        {"Fire", "'Fire'"},
        {"", "''"},
        {"it's", "'it\\'s'"},
        {"a\\b", "'a\\\\b'"},
        {"\t", "'\\u0009'"},
        {"\u25c0", "'\\u25c0'"},
        {"Level \u2212", "'Level \\u2212'"},
        {"\U0001F3AE", "'\\ud83c\\udfae'"}, // beyond the 16-bit units: a surrogate pair
    };
    // The last case traced: 0x1F3AE less 0x10000 is 0xF3AE, whose upper ten bits 0x3C give d83c
    // and lower ten bits 0x3AE give dfae.
    for (const auto& c : cases) EXPECT_EQ(tools::javaScriptString(c.utf8), c.javaScript) << c.utf8;
    // In order: a byte UTF-8 never uses, a three-byte sequence cut short, a continuation byte with
    // no lead, and a lead byte followed by plain letters.
    for (const std::string broken : {"\xff", "\xe2\x96", "\x80", "\xe2\x41\x41"})
        EXPECT_THROW(tools::javaScriptString(broken), std::invalid_argument);
}

} // namespace
} // namespace zarvok::test
