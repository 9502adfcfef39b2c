#pragma once
// The status panel beside the field: where its texts stand and the strips that take clicks.
#include "game/state/Form1.h"

#include <cstdint>
#include <string>

namespace zarvok {

// GameDir holds this from start-up until the first paint, which plays the opening.
inline constexpr const char* FirstPaintMarker = "be*gin";

// The x of every text of the panel.
inline constexpr int PanelTextX = 482;

// The panel's separator lines run from x StripLeft to StripRight at the strips' edges. The strips
// between them take clicks; the lines themselves lie outside every strip.
inline constexpr int StripLeft = 461;
inline constexpr int StripRight = 613;
inline constexpr int LevelStripTop = 56;
inline constexpr int NewGameStripTop = 108;
inline constexpr int SoundStripTop = 162;
inline constexpr int ExitStripTop = 202;
inline constexpr int ExitStripBottom = 244;

// The sound line of the panel: "S - sound " with "on  " or "off ".
std::string soundLine(std::uint8_t soundOn);

// Draws the sound line in aqua, size 15, on black.
void drawSoundLine(TForm1& form);

// Draws "Seconds:" and SecondsText under it in fuchsia on black; the font colour ends aqua.
void drawSecondsLines(TForm1& form);

} // namespace zarvok
