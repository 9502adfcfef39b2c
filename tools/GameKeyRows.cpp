/*
 * Formats one table line for each key of each control that is not editor-only, and splices those
 * lines between two markers of a given table text.
 */
#include "tools/GameKeyRows.h"

#include "core/controls/GameControls.h"

#include <cstdio>
#include <stdexcept>

namespace zarvok::tools {

namespace {

std::string row(std::string_view key, std::uint16_t gameKey) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", unsigned(gameKey));
    char line[80];
    // The precision argument bounds the read, since a string_view need not end in a null byte.
    std::snprintf(line, sizeof line, "%-15.*s%-16s%-11s-\n", int(key.size()), key.data(), "-",
                  code);
    return line;
}

} // namespace

std::string gameControlRows() {
    std::string rows;
    for (const GameControl& control : gameControls()) {
        if (control.editorOnly) continue;
        for (const std::string_view key : control.keys) rows += row(key, control.key);
    }
    return rows;
}

std::string withGameControlRows(const std::string& table) {
    const std::size_t begin = table.find(GameKeyRowsBegin);
    const std::size_t end = table.find(GameKeyRowsEnd);
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        throw std::runtime_error("the key table has no marker lines for the game's controls");
    // Just past the begin marker's newline: both markers stay in the result, so a second run
    // yields the same text.
    const std::size_t rowsAt = begin + std::string(GameKeyRowsBegin).size();
    return table.substr(0, rowsAt) + gameControlRows() + table.substr(end);
}

} // namespace zarvok::tools
