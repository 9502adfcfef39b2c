#pragma once
// The levels-file check for level authors: the file read by the game's own reader, then its
// settings, its levels and whatever the game will read differently from how it looks.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace zarvok {

inline constexpr int CheckClean = 0;
inline constexpr int CheckWarnings = 1;
inline constexpr int CheckUnreadable = 2;

// Reads the levels file at path as the game does and reports on it, every message as
// "shownName:LINE: message" (warnings as "shownName:LINE: warning: message"). Returns
// CheckClean, CheckWarnings or CheckUnreadable (then "shownName: reason" on err).
int checkLevelsFile(const std::string& shownName, const std::string& path, std::ostream& out,
                    std::ostream& err);

// The same check of a file's bytes held in memory (a levels file being edited). Returns
// CheckClean or CheckWarnings.
int checkLevelsBytes(const std::string& shownName, const std::vector<std::uint8_t>& bytes,
                     std::ostream& out);

} // namespace zarvok
