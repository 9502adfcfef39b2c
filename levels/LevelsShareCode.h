#pragma once
// Level codes: one level of a levels file, or the whole file, as a share code (core/files/
// ShareCode.h) that another player's game plays exactly as the file: the settings as the game
// takes them, the game's count of levels and every level's cell codes, packed in bits. Reading a
// code gives a levels file to play, or a refusal in words. docs/SHARING.md has the format.
#include "levels/LevelsFile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvok {

// The format level codes are written in, and the most levels one code holds.
inline constexpr std::uint8_t LevelsShareVersion = 1;
inline constexpr std::int32_t MaxSharedLevels = 200;
// What makeLevelsShareCode takes for "every level of the file".
inline constexpr std::int32_t AllLevels = 0;

// A level's cell codes, [row][column] from 0, as the game reads them from its rows.
using LevelCells = std::array<std::array<std::uint8_t, RowsPerLevel>, RowsPerLevel>;

// What a levels file is to the game, and all that a code keeps of it.
struct SharedLevels {
    SettingValues settings;         // the tick interval 0 when the game does not take it
    std::int32_t levelCount = 1;    // as the game counts them
    std::vector<LevelCells> levels; // levels 1 to levelCount, and level 1 when it counts none
    bool operator==(const SharedLevels& other) const;
};

// The file's bytes as the game reads them: its settings, its count and its levels; or one level
// alone, as a file of that level (counted 1). Of a file counted beyond MaxSharedLevels, only the
// levels up to one past it are read.
SharedLevels sharedLevelsOf(const std::vector<std::uint8_t>& file, std::int32_t level = AllLevels);
// The levels a file offers to share one by one: as many as the game counts, and at least level 1,
// which the game plays in any file.
std::int32_t levelsToShare(const std::vector<std::uint8_t>& file);

struct LevelsCodeMaking {
    std::string code;
    std::string refusal; // why there is no code, one sentence
};
// The code of a level of the file (1 to levelsToShare), or of the whole file (AllLevels).
LevelsCodeMaking makeLevelsShareCode(const std::vector<std::uint8_t>& file, std::int32_t level);

struct LevelsCodeReading {
    std::vector<std::uint8_t> file; // a levels file the game plays as the code's levels
    std::int32_t levelCount = 0;
    std::string refusal; // when it is not empty, there is no file
};
// Reads a level code, or a link that holds one (…#level=CODE).
LevelsCodeReading readLevelsShareCode(std::string_view codeOrLink);

// The payload of a level code for a level of the file (or AllLevels), as a challenge code carries
// it; nothing when its fire threshold cannot be written.
std::optional<std::vector<std::uint8_t>> levelsPayloadOf(const std::vector<std::uint8_t>& file,
                                                         std::int32_t level);
// Reads such a payload as readLevelsShareCode reads a code's.
LevelsCodeReading readLevelsPayload(const std::vector<std::uint8_t>& payload);

} // namespace zarvok
