// Start-up and the end of the program on deactivation.
#include "game/state/Form1.h"
#include "game/ui/Panel.h"
#include "game/ui/Sounds.h"
#include "levels/LevelsFileName.h"

namespace zarvok {

namespace {
// 320 is eight cells of 40 pixels, so the fallback tank starts on a grid point.
constexpr std::int32_t DefaultPlayerPosition = 320;
} // namespace

void TForm1::FormCreate() {
    S.GameDir = currentDirectory();
    openSound(*this, S.GameDir + "\\BOMB.WAV", true);
    S.LevelFile = LevelsFileName;
    S.FieldLeft = FieldOrigin;
    S.FieldTop = FieldOrigin;
    run02();
    services_.random.reseed(services_.clock.seedFromClock());
    run01();
    run02();
    // run03 reads the level numbered in Level, so this must come first.
    S.Level = 1;
    run03();
    // PlayerDir is nonzero by the end of start-up, so the first steering key sees a changed
    // direction and clears PlayerSteps and KeyRepeat.
    S.PrevDir = 0;
    S.KeyRepeat = 0;
    if (S.PlayerDir == 0) {
        S.PlayerX = DefaultPlayerPosition;
        S.PlayerY = DefaultPlayerPosition;
        S.PlayerDir = DirUp;
    }
    S.IdleTicks = 0;
    S.SoundOn = 1;
    S.PlayerSteps = 0;
    S.LastKey = 0;
    S.MoveAllowed = 0;
    S.KillPending = 0;
    // With Timer1 still off, Stopped at 1 lets Enter start a game and makes Esc close the form.
    S.Stopped = 1;
    S.Blocked = 0;
    S.SubTick = 0;
    // GameDir stops being a path here, so the BOMB.WAV name has to be built earlier.
    S.GameDir = FirstPaintMarker;
}

// run01: loads the eight tank pictures, then calibrates the pacing delay.
void TForm1::run01() {
    PictureLoader& loader = services_.pictures;
    S.EnemyUp.LoadFromFile("pk01.bmp", loader);
    S.EnemyDown.LoadFromFile("pk02.bmp", loader);
    S.EnemyLeft.LoadFromFile("pk03.bmp", loader);
    S.EnemyRight.LoadFromFile("pk04.bmp", loader);
    S.PlayerUp.LoadFromFile("pp01.bmp", loader);
    S.PlayerDown.LoadFromFile("pp02.bmp", loader);
    S.PlayerLeft.LoadFromFile("pp03.bmp", loader);
    S.PlayerRight.LoadFromFile("pp04.bmp", loader);
    hwTimerGetCounter();
}

// Closes even during a running game, which stopOrQuit would only stop.
void TForm1::FormDeactivate() {
    Close();
}

} // namespace zarvok
