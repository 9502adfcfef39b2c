// The player's commands by key and by click on the panel.
#include "game/control/Scheduler.h"

#include "core/toolkit/Spans.h"
#include "game/state/Form1.h"
#include "game/ui/Panel.h"
#include "game/ui/Sounds.h"

namespace zarvok {

namespace {

constexpr std::int32_t StopStillAllowedBelow = 648;

bool isArrowKey(std::uint8_t key) {
    return key >= vk::Left && key <= vk::Down;
}

bool passesIdleResetFilter(std::uint16_t key) {
    return key == vk::Return || key == vk::KeyS || key == vk::Escape;
}

} // namespace

void TForm1::FormKeyDown(std::uint16_t& key) {
    // While an idle reset keeps failing only Enter, S and Esc get through.
    if (S.Stopped == 1 && S.IdleTicks > IdleResetAfter && !passesIdleResetFilter(key)) return;
    S.KeyCode = std::uint8_t(key & 0xFF);
    run08();
}

// run08: dispatches the key in KeyCode.
void TForm1::run08() {
    const std::uint8_t key = S.KeyCode;
    if (key == vk::KeyS) {
        toggleSound();
        return;
    }
    if (key == vk::Escape) {
        stopOrQuit();
        if (Closed()) return;
    }
    if (key == vk::Space) run20();
    if (key == vk::Return) {
        if (S.Stopped == 1) newGame();
        return;
    }
    const bool levelKey = key == vk::Prior || key == vk::Next;
    if (!levelKey && !isArrowKey(key) && key != vk::Escape) return;
    if (levelKey && S.Stopped == 0) return;
    // Key bookkeeping: a key equal to the previous one marks a repeat.
    if (key == S.LastKey) S.KeyRepeat = 1;
    S.LastKey = key;
    if (key == vk::Prior)
        changeLevel(LevelStep::Up);
    else if (key == vk::Next)
        changeLevel(LevelStep::Down);
    else
        steeringStep();
}

void TForm1::FormMouseDown(int /*button*/, int x, int y) {
    if (!between(x, StripLeft, StripRight)) return;
    if (between(y, LevelStripTop, NewGameStripTop)) {
        if (S.Stopped == 1) changeLevel(LevelStep::UpWrapping);
    } else if (between(y, NewGameStripTop, SoundStripTop)) {
        if (S.Stopped == 1) newGame();
    } else if (between(y, SoundStripTop, ExitStripTop)) {
        toggleSound();
    } else if (between(y, ExitStripTop, ExitStripBottom)) {
        stopOrQuit();
    }
}

// Switches the sound on or off and redraws the sound line in place.
void TForm1::toggleSound() {
    S.SoundOn = S.SoundOn == 0 ? 1 : 0;
    drawSoundLine(*this);
}

// Ends the program while idle; stops a running game (or the countdown) otherwise.
void TForm1::stopOrQuit() {
    if (S.Stopped == 1 && !Timer1.Enabled) {
        Close();
        return;
    }
    if (S.Stopped == 1 && S.IdleTicks >= StopStillAllowedBelow) return;
    Timer1.Enabled = false;
    S.Stopped = 1;
    if (S.IdleTicks != 0) return;
    run07();
    S.SecondsText = "* " + S.SecondsText + " *";
    drawSecondsLines(*this);
}

// Starts a game on the current level.
void TForm1::newGame() {
    run27();
    S.Stopped = 0;
    S.Blocked = 1;
    run06();
    run11();
    run04();
    S.Message1.clear();
    S.Message2.clear();
    run03();
    run07();
    run26();
    run16();
    S.DirCycle = 38;
    openSound(*this, S.GameDir + "\\ARROW.WAV", false);
    S.IdleTicks = 0;
    Timer1.Enabled = true;
}

// Goes to another level (or the same one) and shows it, with no game running.
void TForm1::changeLevel(LevelStep step) {
    Timer1.Enabled = false;
    S.Stopped = 1;
    switch (step) {
    case LevelStep::Up:
        if (S.Level < S.LevelCount) ++S.Level;
        break;
    case LevelStep::Down:
        if (S.Level > 1) --S.Level;
        break;
    case LevelStep::UpWrapping: S.Level = S.Level < S.LevelCount ? S.Level + 1 : 1; break;
    }
    showLevelAgain();
}

// Draws the panel afresh, reads the level again (twice, as the game always has) and sets it up.
void TForm1::showLevelAgain() {
    run26();
    run03();
    run03();
    run16();
    run22();
}

} // namespace zarvok
