// The paint handler, and the opening that the first paint plays.
#include "game/ui/Panel.h"

namespace zarvok {

namespace {

constexpr int OpeningDelays = 170;

// Shows the first picture of the level for a moment, then plays the opening sound again.
void playOpening(TForm1& form) {
    form.run03();
    for (int delay = 0; delay < OpeningDelays; ++delay) form.run29();
    form.MediaPlayer1.Play();
    form.S.GameDir = currentDirectory();
}

} // namespace

void TForm1::FormPaint() {
    run26();
    run16();
    if (S.GameDir == FirstPaintMarker)
        playOpening(*this);
    else if (S.Stopped == 1)
        run03();
}

} // namespace zarvok
