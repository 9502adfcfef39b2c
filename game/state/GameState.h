#pragma once
#include "core/toolkit/Bitmap.h"
#include "levels/LevelMap.h"

#include <array>
#include <cstdint>
#include <string>

namespace zarvok {

inline constexpr int FieldOrigin = 10; // FieldLeft and FieldTop: the field's place on the form
inline constexpr int HalfCell = CellSize / 2; // from a tank's corner to its centre
inline constexpr int EnemySlots = 10;         // rows of the enemy and enemy-shell tables
inline constexpr int PlayerShellSlots = 5;

// Directions.
inline constexpr std::uint8_t DirNone = 0;
inline constexpr std::uint8_t DirUp = 1;
inline constexpr std::uint8_t DirRight = 2;
inline constexpr std::uint8_t DirDown = 3;
inline constexpr std::uint8_t DirLeft = 4;

// A table indexed from 1 to N, as the game's tables are.
template <typename T, int N> struct Table {
    std::array<T, N + 1> cells{};
    T& operator[](int i) { return cells.at(std::size_t(i)); }
    const T& operator[](int i) const { return cells.at(std::size_t(i)); }
};

// Every variable of the game: one instance, alive from start to end, zero at program start.
struct GameState {
    // Geometry
    std::int32_t FieldLeft = 0; // field origin on the form, x (10 after start-up)
    std::int32_t FieldTop = 0;  // field origin on the form, y (10 after start-up)
    MapGrid Map{};              // 13 x 13 cell codes, [row][column], 1-based

    // Player
    std::int32_t PlayerX = 0;     // top-left corner, field pixels
    std::int32_t PlayerY = 0;     // top-left corner, field pixels
    std::uint8_t PlayerDir = 0;   // 1..4; 0 until a level placed the player
    std::int8_t PlayerLives = 0;  // lives left, shown as "Live: "
    std::uint8_t PlayerSteps = 0; // steering counter: 0 at rest, 1 armed, 2+ moving
    std::uint8_t MoveAllowed = 0; // 1 when the cell ahead of the player is free
    std::uint8_t PrevDir = 0;     // PlayerDir when the previous steering key was handled
    std::uint8_t LastKey = 0;     // code of the previous key that reached the bookkeeping
    std::uint8_t KeyRepeat = 0;   // 1 once a key equal to LastKey arrived

    // Enemies: rows 1..EnemyCount are live
    std::uint8_t EnemyCount = 0;               // live enemies, at most 9 after set-up
    Table<std::int32_t, EnemySlots> EnemyX;    // top-left corner, field pixels
    Table<std::int32_t, EnemySlots> EnemyY;    // top-left corner, field pixels
    Table<std::uint8_t, EnemySlots> EnemyDir;  // 1..4, or 0 while the enemy stands
    Table<std::int8_t, EnemySlots> EnemyLives; // hits still needed to destroy it

    // Shells: enemy k owns enemy shell k; the player owns five slots
    Table<std::int32_t, EnemySlots> EShellX;            // centre, field pixels
    Table<std::int32_t, EnemySlots> EShellY;            // centre, field pixels
    Table<std::uint8_t, EnemySlots> EShellDir;          // direction of flight
    Table<std::uint8_t, EnemySlots> EShellActive;       // 1 while in flight
    Table<std::int32_t, PlayerShellSlots> PShellX;      // centre, field pixels
    Table<std::int32_t, PlayerShellSlots> PShellY;      // centre, field pixels
    Table<std::uint8_t, PlayerShellSlots> PShellDir;    // direction of flight
    Table<std::uint8_t, PlayerShellSlots> PShellActive; // 1 while in flight

    // Settings from the levels file
    std::int32_t TickInterval = 0;    // timer interval in ms, used when 1..30
    double FireThreshold = 0;         // an enemy fires when a random number is at least this
    std::int32_t KillBonus = 0;       // read from the file; no effect on play
    std::uint8_t EnemyStartLives = 0; // EnemyLives given to each enemy at set-up
    std::uint8_t StartLives = 0;      // PlayerLives given to the player at set-up

    // Game progress
    std::uint8_t Stopped = 0;     // 1 while no game runs
    std::int32_t IdleTicks = 0;   // sub-steps counted while Stopped = 1 and the timer runs
    std::int32_t Level = 0;       // current level, 1-based
    std::int32_t LevelCount = 0;  // number of levels in the file
    std::uint8_t SoundOn = 0;     // 1 = sounds play
    std::uint8_t KillPending = 0; // 1 after a strike on an enemy, until the removal pass
    std::uint8_t DirCycle = 0;    // enemy beat counter 1..40; 38 at a new game
    std::uint8_t SubTick = 0;     // sub-step phase counter
    std::uint8_t SubStep = 0;     // sub-steps done in the current timer event
    std::string Message1;         // first outcome line of the panel
    std::string Message2;         // second outcome line of the panel
    std::string SecondsText;      // text under "Seconds:"
    double GameStartSecs = 0;     // second of the day at which the game began
    std::string GameDir;          // working directory; "be*gin" until the first paint
    double DelayFactor = 0;       // pacing factor of the busy delay
    std::string LevelFile;        // name of the levels file, opened anew for each read

    // Tank pictures, loaded once at start-up
    TBitmap EnemyUp;     // "pk01.bmp"
    TBitmap EnemyDown;   // "pk02.bmp", also a standing enemy
    TBitmap EnemyLeft;   // "pk03.bmp"
    TBitmap EnemyRight;  // "pk04.bmp"
    TBitmap PlayerUp;    // "pp01.bmp"
    TBitmap PlayerDown;  // "pp02.bmp"
    TBitmap PlayerLeft;  // "pp03.bmp"
    TBitmap PlayerRight; // "pp04.bmp"

    // Working variables handed from one method to the next
    std::uint8_t CurIndex = 0;   // the enemy, enemy shell or player shell being processed
    std::uint8_t OtherIndex = 0; // the other enemy in a clash test
    std::uint8_t TargetRow = 0;  // the cell an enemy wants to enter, row
    std::uint8_t TargetCol = 0;  // the cell an enemy wants to enter, column
    std::uint8_t Blocked = 0;    // clash test result; 1 asks run06 to purge stale codes
    double RandValue = 0;        // the random number of an enemy's turn decision
    std::int32_t Probe = 0;      // pixel colour read by an enemy shell's strike test
    std::int32_t Probe2 = 0;     // the same colour, read again
    std::uint8_t KeyCode = 0;    // the virtual-key code being handled
};

// The working directory, as GameDir holds it once the opening has played.
std::string currentDirectory();

// The player's map code: 11 + EnemyCount.
inline int playerCode(const GameState& s) {
    return EnemyCodeBase + 1 + s.EnemyCount;
}

// Whether v is a multiple of 40, by the game's construction (truncation in floating point).
bool onGrid(std::int32_t v);
// Whether v is a multiple of 3, by the same construction.
bool isMultipleOf3(std::int32_t v);
// The map row or column a tank's coordinate counts in: trunc(|v| / 40) + 2.
int tankCell(std::int32_t v);
// The map row or column of a shell's coordinate: trunc(v / 40) + 2, truncated toward zero.
int shellCell(std::int32_t v);
// Whether a row and column lie in the play area, 2..12.
inline bool inPlayArea(int row, int col) {
    return row >= FirstPlayCell && row <= LastPlayCell && col >= FirstPlayCell &&
           col <= LastPlayCell;
}

} // namespace zarvok
