#pragma once
// The rows of the shared key table (tests/input/game-keys.txt) that the game's controls give:
// each key of a game control alone, with the control's virtual key, kept by no platform. They
// stand in the table between two marker lines, rewritten from core/controls/GameControls.h by
// the tool make_game_keys (the build target zarvok_game_keys).
#include <string>

namespace zarvok::tools {

inline constexpr const char* GameKeyRowsBegin = "# >>> the game's controls\n";
inline constexpr const char* GameKeyRowsEnd = "# <<< the game's controls\n";

// The rows, one a line, in the table's columns.
std::string gameControlRows();

// The key table's text with the rows between the markers made the game's controls' rows.
// Throws std::runtime_error when the markers are missing or out of order.
std::string withGameControlRows(const std::string& table);

} // namespace zarvok::tools
