// The form's own facts: its window design and its construction.
#include "state/Form1.h"

namespace zarvok {

namespace {
constexpr int FirstLeft = 241;
constexpr int FirstTop = 118;
constexpr int TimerIntervalMs = 15;
constexpr int FieldPixels = (LastPlayCell - FirstPlayCell + 1) * CellSize;
} // namespace

// The picture is 626 by 489 pixels: the 634 by 516 window less its frame and caption.
const TFormDesign Form1Design{.Caption = "Zarvok!  Vastel ",
                              .Left = FirstLeft,
                              .Top = FirstTop,
                              .ClientWidth = ClientWidth,
                              .ClientHeight = ClientHeight,
                              .ErrorBoxTitle = "Zarvok!",
                              // The field; its top-left cell takes the pacing delay's star.
                              .ComparedPixels = {0, 0, FieldPixels, FieldPixels},
                              .UncomparedPixels = {0, 0, CellSize, CellSize}};

TForm1::TForm1(PlatformServices services)
    : TForm(services.text, Form1Design), MediaPlayer1(services.sound), services_(services) {
    Timer1.Interval = TimerIntervalMs;
    Timer1.Enabled = false;
    Timer1.OnTimer = [this] { Timer1Timer(); };
}

} // namespace zarvok
