#pragma once
// The levels-file check for level authors: the file read by the game's own reader, then its
// settings, its levels and whatever the game will read differently from how it looks.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace zarvok {

inline constexpr int CheckClean = 0;
inline constexpr int CheckWarnings = 1;
inline constexpr int CheckUnreadable = 2;

// What the check says of a file.
struct LevelsCheckReport {
    int status = CheckClean; // CheckClean, CheckWarnings or CheckUnreadable
    // Every message a line, "shownName:LINE: message" (warnings as
    // "shownName:LINE: warning: message").
    std::string messages;
    std::string problem; // "shownName: reason" and a line end, when the file cannot be read
};

// Reads the levels file at path as the game does and reports on it.
LevelsCheckReport checkLevelsFile(const std::string& shownName, const std::string& path);
// The same, its messages written on out and its problem on err; returns the status.
int checkLevelsFile(const std::string& shownName, const std::string& path, std::ostream& out,
                    std::ostream& err);

// The same check of a file's bytes held in memory (a levels file being edited): never
// CheckUnreadable.
LevelsCheckReport checkLevelsBytes(const std::string& shownName,
                                   const std::vector<std::uint8_t>& bytes);

} // namespace zarvok
