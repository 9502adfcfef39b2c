#include "support/GameInvariants.h"

#include "support/MapConsistency.h"

namespace zarvok::test {

namespace {

constexpr std::int32_t LastTankPosition = (LastPlayCell - FirstPlayCell) * CellSize; // 400
// The map with its border ring spans field pixels -40 to 479. A shell starts 40 pixels ahead of
// its tank's centre, so one fired at the field's edge starts in the border ring (-20 or 460)
// and ends at its first move.
constexpr std::int32_t MapLow = -CellSize;                            // -40
constexpr std::int32_t MapHigh = LastTankPosition + 2 * CellSize - 1; // 479

std::string position(std::int32_t x, std::int32_t y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

bool tankInPlayArea(std::int32_t x, std::int32_t y) {
    return x >= 0 && x <= LastTankPosition && y >= 0 && y <= LastTankPosition;
}

bool shellInMap(std::int32_t x, std::int32_t y) {
    return x >= MapLow && x <= MapHigh && y >= MapLow && y <= MapHigh;
}

bool isFlightDirection(std::uint8_t dir) {
    return dir >= DirUp && dir <= DirLeft;
}

std::string reportedError(const HeadlessPlatform& platform) {
    if (platform.errors.messages.empty()) return "";
    return "a handler reported an error: " + platform.errors.messages.front();
}

std::string tankFault(const GameState& s) {
    if (s.EnemyCount > MaxEnemies) return "EnemyCount is " + std::to_string(s.EnemyCount);
    for (int k = 1; k <= s.EnemyCount; ++k) {
        if (!tankInPlayArea(s.EnemyX[k], s.EnemyY[k]))
            return "enemy " + std::to_string(k) +
                   " left the play area: " + position(s.EnemyX[k], s.EnemyY[k]);
        if (s.EnemyDir[k] > DirLeft)
            return "enemy " + std::to_string(k) + " faces " + std::to_string(s.EnemyDir[k]);
    }
    if (!tankInPlayArea(s.PlayerX, s.PlayerY))
        return "the player left the play area: " + position(s.PlayerX, s.PlayerY);
    if (!isFlightDirection(s.PlayerDir)) return "the player faces " + std::to_string(s.PlayerDir);
    return "";
}

std::string shellFault(const char* kind, int slot, std::int32_t x, std::int32_t y,
                       std::uint8_t active, std::uint8_t dir) {
    const std::string name = std::string(kind) + " shell " + std::to_string(slot);
    if (active > 1) return name + " has the flag " + std::to_string(active);
    if (active == 0) return "";
    if (!shellInMap(x, y)) return name + " flies outside the map at " + position(x, y);
    if (!isFlightDirection(dir)) return name + " flies in direction " + std::to_string(dir);
    return "";
}

std::string shellsFault(const GameState& s) {
    for (int k = 1; k <= EnemySlots; ++k)
        if (std::string fault = shellFault("enemy", k, s.EShellX[k], s.EShellY[k],
                                           s.EShellActive[k], s.EShellDir[k]);
            !fault.empty())
            return fault;
    for (int i = 1; i <= PlayerShellSlots; ++i)
        if (std::string fault = shellFault("player", i, s.PShellX[i], s.PShellY[i],
                                           s.PShellActive[i], s.PShellDir[i]);
            !fault.empty())
            return fault;
    return "";
}

std::string timerFault(const TForm1& form) {
    const GameState& s = form.S;
    if (s.Stopped > 1) return "Stopped is " + std::to_string(s.Stopped);
    if (s.Stopped == 0 && !form.Timer1.Enabled) return "a game runs with the timer off";
    return "";
}

} // namespace

std::string gameFault(const TForm1& form, const HeadlessPlatform& platform) {
    const GameState& s = form.S;
    if (std::string fault = reportedError(platform); !fault.empty()) return fault;
    if (std::string fault = mapInconsistency(s); !fault.empty()) return fault;
    if (std::string fault = tankFault(s); !fault.empty()) return fault;
    if (std::string fault = shellsFault(s); !fault.empty()) return fault;
    return timerFault(form);
}

} // namespace zarvok::test
