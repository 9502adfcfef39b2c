#pragma once
// The map a level fills: its size, its cell codes and the grid of them.
#include <array>
#include <cstdint>

namespace zarvok {

// Map rows and columns run 1..13; rows and columns 2..12 are the visible play area.
inline constexpr int MapSize = 13;
inline constexpr int FirstPlayCell = 2;
inline constexpr int LastPlayCell = 12;
inline constexpr int CellSize = 40;
inline constexpr int MaxEnemies = 9; // enemies a level's set-up creates at most

// Cell codes of the map.
inline constexpr std::uint8_t CellEmpty = 0;
inline constexpr std::uint8_t CellWall = 1;
inline constexpr std::uint8_t CellPlayerStart = 2;
inline constexpr std::uint8_t CellEnemyStart = 3;
inline constexpr std::uint8_t EnemyCodeBase = 10; // enemy k holds 10 + k

using MapGrid =
    std::array<std::array<std::uint8_t, MapSize + 1>, MapSize + 1>; // [row][col], 1-based

} // namespace zarvok
