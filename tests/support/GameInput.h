#pragma once
// Random input for long games: the keys and panel clicks a player can give, run through the
// headless loop's handlers. Input that would end the program (Esc, or a click on the exit strip,
// while no game runs and the timer is off) is left out, so a game can always go on.
#include "backends/headless/Headless.h"
#include "game/state/Form1.h"

#include <cstdint>

namespace zarvok::test {

enum class Input {
    Left,
    Up,
    Right,
    Down,
    Space,
    Enter,
    Escape,
    KeyS,
    PageUp,
    PageDown,
    LevelStrip,
    NewGameStrip,
    SoundStrip,
    ExitStrip,
    ClickAnywhere, // a click at a point of the client area taken from the choice
    Paint,         // the window was exposed
};

// The input a random number picks: steering and fire most often, the other keys and clicks
// now and then.
Input inputFor(std::uint32_t choice);

// A choice that picks this input.
std::uint32_t choiceOf(Input input);

// Whether an input stops a running game: Esc, or a click on the exit strip.
bool stopsAGame(const TForm1& form, std::uint32_t choice);

// Runs the input picked by choice. Returns false when it was left out because it would end the
// program.
bool giveInput(HeadlessPlatform& platform, TForm1& form, std::uint32_t choice);

} // namespace zarvok::test
