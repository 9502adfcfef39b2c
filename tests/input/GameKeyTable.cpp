#include "GameKeyTable.h"

#include "GameKeyTableText.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace zarvok::testing {

namespace {

std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

[[noreturn]] void malformed(int line, const std::string& why) {
    throw std::runtime_error("game-keys.txt:" + std::to_string(line) + ": " + why);
}

void readModifiers(const std::string& field, GameKeyCase& row) {
    if (field == "-") return;
    for (const std::string& modifier : splitOn(field, '+')) {
        if (modifier == "Shift")
            row.shift = true;
        else if (modifier == "Ctrl")
            row.ctrl = true;
        else if (modifier == "Alt")
            row.alt = true;
        else if (modifier == "Meta")
            row.meta = true;
        else
            malformed(row.line, "unknown modifier " + modifier);
    }
}

void readGameKey(const std::string& field, GameKeyCase& row) {
    if (field == "none") return;
    std::size_t used = 0;
    unsigned long value = 0;
    try {
        value = std::stoul(field, &used, 16);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != field.size() || value > 0xFF) malformed(row.line, "bad game key " + field);
    row.gameKey = std::uint16_t(value);
}

void readKeptBy(const std::string& field, GameKeyCase& row) {
    if (field == "-") return;
    for (const std::string& platform : splitOn(field, ',')) {
        if (platform != "desktop" && platform != "windows" && platform != "page")
            malformed(row.line, "unknown platform " + platform);
        row.keptBy.push_back(platform);
    }
}

} // namespace

std::optional<std::uint16_t> GameKeyCase::expectedOn(const std::string& platform) const {
    if (std::find(keptBy.begin(), keptBy.end(), platform) != keptBy.end()) return std::nullopt;
    return gameKey;
}

std::string GameKeyCase::name() const {
    std::string text;
    if (ctrl) text += "Ctrl+";
    if (alt) text += "Alt+";
    if (shift) text += "Shift+";
    if (meta) text += "Meta+";
    return text + key;
}

std::ostream& operator<<(std::ostream& out, const GameKeyCase& c) {
    return out << c.name() << " (game-keys.txt:" << c.line << ")";
}

std::vector<GameKeyCase> parseGameKeyTable(const std::string& text) {
    std::vector<GameKeyCase> rows;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string key, modifiers, gameKey, keptBy, extra;
        if (!(fields >> key >> modifiers >> gameKey >> keptBy) || (fields >> extra))
            malformed(number, "a row has four fields");
        GameKeyCase row;
        row.key = key;
        row.line = number;
        readModifiers(modifiers, row);
        readGameKey(gameKey, row);
        readKeptBy(keptBy, row);
        rows.push_back(row);
    }
    return rows;
}

std::vector<GameKeyCase> gameKeyTable() {
    return parseGameKeyTable(GameKeyTableText);
}

} // namespace zarvok::testing
