// The form's own facts: its window design and its construction.
#include "game/state/Form1.h"

namespace zarvok {

namespace {
constexpr int FirstLeft = 241;
constexpr int FirstTop = 118;
constexpr int TimerIntervalMs = 15;
constexpr int FieldPixels = (LastPlayCell - FirstPlayCell + 1) * CellSize;
} // namespace

// The picture is 626 by 489 pixels: the 634 by 516 window less its frame and caption.
const TFormDesign Form1Design{
    .Caption = "Zarvok!  Vastel ",
    .Left = FirstLeft,
    .Top = FirstTop,
    .ClientWidth = ClientWidth,
    .ClientHeight = ClientHeight,
    .ErrorBoxTitle = "Zarvok!",
    // The whole field. The pacing delay's star, written at the form's corner, stays in the
    // frame left of it in the game's fonts (at most 9 pixels wide), so no part is skipped.
    .Compared = {.pixels = {FieldOrigin, FieldOrigin, FieldOrigin + FieldPixels,
                            FieldOrigin + FieldPixels},
                 .skipped = {}},
    // Version 1 took the form's first 440 by 440 pixels less its first 40 by 40: the field
    // and its top-left cell, but not where the field lies.
    .ComparedInVersion1 = {.pixels = {0, 0, FieldPixels, FieldPixels},
                           .skipped = {0, 0, CellSize, CellSize}}};

TForm1::TForm1(PlatformServices services)
    : TForm(services.text, Form1Design), MediaPlayer1(services.sound), services_(services) {
    Timer1.Interval = TimerIntervalMs;
    Timer1.Enabled = false;
    Timer1.OnTimer = [this] { Timer1Timer(); };
}

} // namespace zarvok
