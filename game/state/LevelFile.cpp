// Reading the settings and levels file into the game.
#include "game/state/Form1.h"
#include "levels/LevelsFile.h"

namespace zarvok {

// run02: reads the settings block, applies the tick interval and counts the levels.
void TForm1::run02() {
    LevelsFileLines file(services_.files.read(S.LevelFile));
    const SettingValues settings = convertSettings(readSettingsBlock(file));
    S.TickInterval = settings.tickIntervalAccepted ? settings.tickInterval : Timer1.Interval;
    Timer1.Interval = S.TickInterval;
    S.FireThreshold = settings.fireThreshold;
    S.KillBonus = settings.killBonus;
    S.EnemyStartLives = settings.enemyHitPoints;
    S.StartLives = settings.playerLives;
    S.LevelCount = countLevels(file);
}

// run03: reads level Level into the map, sets the border ring and sets the level up.
void TForm1::run03() {
    {
        LevelsFileLines file(services_.files.read(S.LevelFile));
        storeLevel(S.Map, readLevelRows(file, S.Level));
    }
    run22();
}

} // namespace zarvok
