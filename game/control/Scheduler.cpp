// The timer's work: two sub-steps per event, a move sub-step every third, shells on the others.
#include "game/control/Scheduler.h"

#include "game/player/Steering.h"
#include "game/state/Form1.h"

namespace zarvok {

namespace {

constexpr int SubStepsPerEvent = 2;

// Long after a game ended: puts the level back to its start and switches the timer off.
void idleReset(TForm1& form) {
    form.run27();
    form.showLevelAgain();
    form.S.IdleTicks = 0;
    form.S.Stopped = 1;
    form.Timer1.Enabled = false;
    drawPlayerTank(form);
}

// Erases the shells, lets them fly, removes struck enemies and draws the enemies.
void shellSubStep(TForm1& form) {
    GameState& s = form.S;
    if (s.Stopped != 1) form.run13();
    if (s.Stopped != 1) form.run17();
    if (s.KillPending == 1) form.run24();
    s.KillPending = 0;
    form.run05();
}

// Moves the player's tank and the enemies one pixel and marks their cells.
void moveSubStep(TForm1& form) {
    form.S.SubTick = 0;
    form.run09();
    form.run11();
    form.run04();
    form.run06();
}

void oneSubStep(TForm1& form) {
    GameState& s = form.S;
    ++s.SubStep;
    ++s.SubTick;
    if (s.Stopped == 1) ++s.IdleTicks;
    if (s.Stopped == 1 && s.IdleTicks > IdleResetAfter) idleReset(form);
    const bool isMoveSubStep = isMultipleOf3(s.SubTick);
    if (s.Stopped != 1 && !isMoveSubStep) {
        form.run14();
        form.run21();
    }
    if (isMoveSubStep)
        moveSubStep(form);
    else
        shellSubStep(form);
}

} // namespace

void TForm1::Timer1Timer() {
    run19();
}

// run19: one timer event: two sub-steps.
void TForm1::run19() {
    S.SubStep = 0;
    while (S.SubStep < SubStepsPerEvent) oneSubStep(*this);
}

} // namespace zarvok
