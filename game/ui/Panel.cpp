// The status panel: its frame, its lines and the texts of each.
#include "game/ui/Panel.h"

namespace zarvok {

namespace {

constexpr const char* CreditLine = "Zarvok!   arrows steer, Space fires, Enter starts";
// Neighbouring values bound one strip: 162 to 202 is the sound strip, and SoundLineY at 170 has to
// stay inside it for the text to match its click area.
constexpr int SeparatorYs[] = {LevelStripTop, NewGameStripTop, SoundStripTop, ExitStripTop,
                               ExitStripBottom};
constexpr int SoundLineY = 170;
constexpr int SecondsLabelY = 380;
constexpr int SecondsY = 410;

} // namespace

std::string soundLine(std::uint8_t soundOn) {
    // Both endings are four characters long, so the padding helps a redrawn line cover the end of
    // the old one.
    return std::string("S - sound ") + (soundOn == 1 ? "on  " : "off ");
}

void drawSoundLine(TForm1& form) {
    TCanvas& canvas = form.Canvas;
    canvas.Font.Color = clAqua;
    canvas.Brush.Color = clBlack;
    canvas.Font.Size = 15;
    canvas.TextOut(PanelTextX, SoundLineY, soundLine(form.S.SoundOn));
    canvas.Font.Color = clAqua;
}

// Sets no font size, so the text takes the size left on the canvas; within run26 that is 15.
void drawSecondsLines(TForm1& form) {
    TCanvas& canvas = form.Canvas;
    canvas.Brush.Color = clBlack;
    canvas.Font.Color = clFuchsia;
    canvas.TextOut(PanelTextX, SecondsLabelY, "Seconds:");
    canvas.TextOut(PanelTextX, SecondsY, "   " + form.S.SecondsText);
    canvas.Font.Color = clAqua;
}

// run26: clears the client area and draws the frame and every line of the status panel.
void TForm1::run26() {
    Canvas.Font.Size = 13;
    Canvas.Font.Color = clGray;
    Canvas.Font.Bold = true;
    Canvas.Brush.Color = clBlack;
    Canvas.Pen.Color = clBlack;
    // Erases the field as well as the panel, so walls and tanks have to be drawn after this
    // method, as FormPaint does.
    Canvas.Rectangle(0, 0, 640, 490);
    Canvas.TextOut(10, 458, CreditLine);

    Canvas.Pen.Color = clMaroon;
    Canvas.Rectangle(5, 8, 620, 455);
    // Shares its right, top and bottom edges with the frame before it; its left edge at 455 parts
    // the field from the panel. The brush is still black, so both stay dark inside.
    Canvas.Rectangle(455, 8, 620, 455);
    for (int y : SeparatorYs) {
        Canvas.MoveTo(StripLeft, y);
        Canvas.LineTo(StripRight, y);
    }

    Canvas.Font.Color = services_.activeCaptionColor;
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
    // Leaves aqua, size 15 and a black brush behind, which the lines after it rely on.
    drawSoundLine(*this);
    Canvas.TextOut(PanelTextX, 210, "Esc - exit");
    Canvas.TextOut(PanelTextX, 250, "Live: " + std::to_string(int(S.PlayerLives)));

    Canvas.Font.Color = clLime;
    Canvas.TextOut(PanelTextX, 295, S.Message1);
    Canvas.TextOut(PanelTextX, 332, S.Message2);

    drawSecondsLines(*this);
}

} // namespace zarvok
