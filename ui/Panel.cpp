// The status panel and the paint handler with the opening.
#include "state/Form1.h"

#include <filesystem>

namespace zarvok {

namespace {

constexpr const char* FirstPaintMarker = "be*gin";
constexpr const char* CreditLine = "Zarvok!   arrows steer, Space fires, Enter starts";
constexpr int OpeningDelays = 170;
constexpr int PanelTextX = 482;
constexpr int SeparatorLeft = 461;
constexpr int SeparatorRight = 613;
constexpr int SeparatorYs[] = {56, 108, 162, 202, 244};

} // namespace

std::string currentDirectory() {
    return std::filesystem::current_path().string();
}

std::string soundLine(std::uint8_t soundOn) {
    return std::string("S - sound ") + (soundOn == 1 ? "on  " : "off ");
}

// run26: clears the client area and draws the frame and every line of the status panel.
void TForm1::run26() {
    Canvas.Font.Size = 13;
    Canvas.Font.Color = clGray;
    Canvas.Font.Bold = true;
    Canvas.Brush.Color = clBlack;
    Canvas.Pen.Color = clBlack;
    Canvas.Rectangle(0, 0, 640, 490);
    Canvas.TextOut(10, 458, CreditLine);

    Canvas.Pen.Color = clMaroon;
    Canvas.Rectangle(5, 8, 620, 455);
    Canvas.Rectangle(455, 8, 620, 455);
    for (int y : SeparatorYs) {
        Canvas.MoveTo(SeparatorLeft, y);
        Canvas.LineTo(SeparatorRight, y);
    }

    Canvas.Font.Color = clActiveCaption;
    Canvas.Font.Size = 16;
    Canvas.TextOut(PanelTextX, 20, "Zarvok ! (" + std::to_string(S.LevelCount) + ")");

    Canvas.Font.Bold = false;
    Canvas.Font.Color = clAqua;
    Canvas.Font.Size = 15;
    Canvas.TextOut(PanelTextX, 60, "Level: " + std::to_string(S.Level));
    Canvas.Font.Size = 13;
    Canvas.TextOut(PanelTextX, 80, "(PgUp,PgDn)");
    Canvas.Font.Size = 15;
    Canvas.TextOut(PanelTextX, 110, "Enter -");
    Canvas.TextOut(PanelTextX, 130, "New game !");
    Canvas.TextOut(PanelTextX, 170, soundLine(S.SoundOn));
    Canvas.TextOut(PanelTextX, 210, "Esc - exit");
    Canvas.TextOut(PanelTextX, 250, "Live: " + std::to_string(int(S.PlayerLives)));

    Canvas.Font.Color = clLime;
    Canvas.TextOut(PanelTextX, 295, S.Message1);
    Canvas.TextOut(PanelTextX, 332, S.Message2);

    Canvas.Font.Color = clFuchsia;
    Canvas.TextOut(PanelTextX, 380, "Seconds:");
    Canvas.TextOut(PanelTextX, 410, "   " + S.SecondsText);
    Canvas.Font.Color = clAqua;
}

} // namespace zarvok

namespace zarvok {
namespace {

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
