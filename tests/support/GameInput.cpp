#include "support/GameInput.h"

#include <array>
#include <cstddef>

namespace zarvok::test {

namespace {

// How often each input comes up, in 256ths: steering and fire most; Esc and the exit strip
// seldom, so that games last until they are won or lost now and then.
struct Weighted {
    Input input;
    int weight;
};
constexpr std::array<Weighted, 16> Weights{{
    {Input::Left, 32},
    {Input::Up, 32},
    {Input::Right, 32},
    {Input::Down, 32},
    {Input::Space, 48},
    {Input::Enter, 12},
    {Input::Escape, 2},
    {Input::KeyS, 6},
    {Input::PageUp, 6},
    {Input::PageDown, 6},
    {Input::LevelStrip, 6},
    {Input::NewGameStrip, 12},
    {Input::SoundStrip, 6},
    {Input::ExitStrip, 1},
    {Input::ClickAnywhere, 17},
    {Input::Paint, 6},
}};
constexpr int WeightTotal = 256;
static_assert([] {
    int sum = 0;
    for (const Weighted& w : Weights) sum += w.weight;
    return sum == WeightTotal;
}());

// The middle of each click strip of the panel.
constexpr int StripX = 537;
constexpr int LevelStripY = 82;
constexpr int NewGameStripY = 135;
constexpr int SoundStripY = 182;
constexpr int ExitStripY = 223;

struct Point {
    int x;
    int y;
};

// A point of the client area from the bits of the choice above those that picked the input.
Point anywhere(std::uint32_t choice) {
    return {int((choice >> 8) % ClientWidth), int((choice >> 20) % ClientHeight)};
}

bool inExitStrip(Point p) {
    return p.x > 461 && p.x < 613 && p.y > 202 && p.y < 244;
}

// Esc and the exit strip end the program while no game runs and the timer is off.
bool wouldQuit(const TForm1& form) {
    return form.S.Stopped == 1 && !form.Timer1.Enabled;
}

std::uint16_t keyOf(Input input) {
    switch (input) {
    case Input::Left: return vk::Left;
    case Input::Up: return vk::Up;
    case Input::Right: return vk::Right;
    case Input::Down: return vk::Down;
    case Input::Space: return vk::Space;
    case Input::Enter: return vk::Return;
    case Input::Escape: return vk::Escape;
    case Input::KeyS: return vk::KeyS;
    case Input::PageUp: return vk::Prior;
    case Input::PageDown: return vk::Next;
    default: return 0;
    }
}

Point clickPoint(Input input, std::uint32_t choice) {
    switch (input) {
    case Input::LevelStrip: return {StripX, LevelStripY};
    case Input::NewGameStrip: return {StripX, NewGameStripY};
    case Input::SoundStrip: return {StripX, SoundStripY};
    case Input::ExitStrip: return {StripX, ExitStripY};
    default: return anywhere(choice);
    }
}

bool click(HeadlessPlatform& platform, TForm1& form, Point p) {
    if (inExitStrip(p) && wouldQuit(form)) return false;
    platform.click(form, p.x, p.y);
    return true;
}

} // namespace

Input inputFor(std::uint32_t choice) {
    int slot = int(choice % WeightTotal);
    for (const Weighted& w : Weights) {
        if (slot < w.weight) return w.input;
        slot -= w.weight;
    }
    return Input::Space;
}

std::uint32_t choiceOf(Input wanted) {
    std::uint32_t slot = 0;
    for (const Weighted& w : Weights) {
        if (w.input == wanted) return slot;
        slot += std::uint32_t(w.weight);
    }
    return 0;
}

bool stopsAGame(const TForm1& form, std::uint32_t choice) {
    const Input input = inputFor(choice);
    if (form.S.Stopped != 0) return false;
    if (input == Input::Escape) return true;
    const bool isClick = keyOf(input) == 0 && input != Input::Paint;
    return isClick && inExitStrip(clickPoint(input, choice));
}

bool giveInput(HeadlessPlatform& platform, TForm1& form, std::uint32_t choice) {
    const Input input = inputFor(choice);
    if (input == Input::Paint) {
        platform.paint(form);
        return true;
    }
    if (const std::uint16_t key = keyOf(input); key != 0) {
        if (input == Input::Escape && wouldQuit(form)) return false;
        platform.key(form, key);
        return true;
    }
    return click(platform, form, clickPoint(input, choice));
}

} // namespace zarvok::test
