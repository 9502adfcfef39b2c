// Controllers as every backend hands them to the core: events as they come (the desktop) or
// readings polled (Windows, the page), turned into the game's keys and held directions.
#include "core/controls/Gamepads.h"
#include "core/toolkit/Form.h"

#include <gtest/gtest.h>

namespace zarvok::test {
namespace {

// A plain press has no source to set, unlike the holds below.
FormEvent key(std::uint16_t code) {
    FormEvent event{FormEvent::Kind::Key};
    event.key = code;
    return event;
}

// One builder for both ends of a hold: the same code and source, with the kind chosen by the last
// argument.
FormEvent hold(std::uint16_t code, HoldSource source, bool held = true) {
    FormEvent event{held ? FormEvent::Kind::HoldKey : FormEvent::Kind::ReleaseKey};
    event.key = code;
    event.source = source;
    return event;
}

FormEvent release(std::uint16_t code, HoldSource source) {
    return hold(code, source, false);
}

// B and X have no key, and the shoulders go opposite ways: the right one gives Prior, the left one
// Next.
TEST(Gamepads, TheButtonsGiveTheKeysOfTheGamesControls) {
    const struct {
        PadButton button;
        std::optional<std::uint16_t> key;
    } table[] = {
        {PadButton::A, vk::Space},           {PadButton::B, std::nullopt},
        {PadButton::X, std::nullopt},        {PadButton::Y, vk::KeyS},
        {PadButton::Back, vk::Escape},       {PadButton::Start, vk::Return},
        {PadButton::LeftShoulder, vk::Next}, {PadButton::RightShoulder, vk::Prior},
        {PadButton::DpadUp, vk::Up},         {PadButton::DpadDown, vk::Down},
        {PadButton::DpadLeft, vk::Left},     {PadButton::DpadRight, vk::Right},
    };
    for (const auto& row : table) EXPECT_EQ(padButtonKey(row.button), row.key) << int(row.button);
}

// Readings polled one after another, and the events each must give.
TEST(Gamepads, PolledReadingsGiveWhatChanged) {
    // Each button is one bit of a reading, so buttons held together are joined with a bitwise or.
    const std::uint32_t a = padBit(PadButton::A);
    const std::uint32_t up = padBit(PadButton::DpadUp);
    const std::uint32_t start = padBit(PadButton::Start);
    const std::uint32_t right = padBit(PadButton::DpadRight);
    const std::uint32_t down = padBit(PadButton::DpadDown);
    // The stick values show two thresholds. From rest 15000 is too little and 20000 presses; once
    // held, 13000 still holds and 11000 lets go. The gap keeps a stick trembling near one value
    // from pressing again and again. A positive y is down. Turning from right to down gives the
    // new hold alone, with no release of right before it.
    const struct {
        const char* what;
        PadReading reading;
        std::vector<FormEvent> events;
    } steps[] = {
        {"nothing held", {}, {}},
        {"A pressed", {a, 0, 0}, {key(vk::Space)}},
        {"A still held: no repeat of its own", {a, 0, 0}, {}},
        {"A let go, Start and up pressed",
         {up | start, 0, 0},
         {key(vk::Return), hold(vk::Up, HoldSource::Buttons)}},
        {"up let go", {start, 0, 0}, {release(vk::Up, HoldSource::Buttons)}},
        {"the stick leans a little", {start, 15000, 0}, {}},
        {"the stick leans right", {start, 20000, 3000}, {hold(vk::Right, HoldSource::Stick)}},
        {"still right, below the press threshold", {start, 13000, 0}, {}},
        {"the stick turns down", {start, 0, 30000}, {hold(vk::Down, HoldSource::Stick)}},
        {"the stick comes back", {start, 0, 11000}, {release(vk::Down, HoldSource::Stick)}},
        // The D-pad and the stick on one direction hold it once, until the last lets it go.
        {"the D-pad holds right", {right, 0, 0}, {hold(vk::Right, HoldSource::Buttons)}},
        {"the stick leans right as well", {right, 20000, 0}, {}},
        {"the stick comes back: the D-pad still holds right", {right, 0, 0}, {}},
        {"the D-pad lets go", {0, 0, 0}, {release(vk::Right, HoldSource::Buttons)}},
        {"the stick leans right", {0, 20000, 0}, {hold(vk::Right, HoldSource::Stick)}},
        {"the D-pad holds right as well", {right, 20000, 0}, {}},
        {"the D-pad lets go: the stick still leans right", {0, 20000, 0}, {}},
        {"the D-pad holds down", {down, 20000, 0}, {hold(vk::Down, HoldSource::Buttons)}},
        {"the stick turns down: down again, as held by the D-pad",
         {down, 0, 30000},
         {hold(vk::Down, HoldSource::Buttons)}},
        {"the D-pad lets go: the stick still leans down", {0, 0, 30000}, {}},
        {"the stick comes back", {0, 0, 0}, {release(vk::Down, HoldSource::Buttons)}},
    };
    // One object takes all the steps, since each answer is the difference from the reading before;
    // moving or dropping a step changes what the later ones must give. The release at the end
    // names Buttons although the stick was the last to let go: the hold was announced as the
    // D-pad's, and the stick merely kept it going.
    Gamepads pads;
    for (const auto& step : steps) EXPECT_EQ(pads.read(0, step.reading), step.events) << step.what;
}

TEST(Gamepads, AControllerThatGoesLetsGoOfItsLastHoldAndOthersKeepTheirs) {
    Gamepads pads;
    // Two controllers hold different directions at once, so their states must be kept apart by
    // number.
    EXPECT_EQ(pads.read(1, {padBit(PadButton::DpadLeft), 0, 0}),
              std::vector<FormEvent>{hold(vk::Left, HoldSource::Buttons)});
    // The lowest 16-bit value has no positive counterpart in 16 bits, so a full lean up is worth
    // testing by itself.
    EXPECT_EQ(pads.stickMoved(2, 0, -32768), hold(vk::Up, HoldSource::Stick));
    // Controller 2 gave the latest hold, yet removing controller 1 must release left, its own
    // direction.
    EXPECT_EQ(pads.removed(1), release(vk::Left, HoldSource::Buttons));
    EXPECT_EQ(pads.removed(1), std::nullopt) << "gone already";
    EXPECT_EQ(pads.removed(3), std::nullopt) << "never seen";
    // Plugged in again with the button still held: a new press.
    EXPECT_EQ(pads.read(1, {padBit(PadButton::DpadLeft), 0, 0}),
              std::vector<FormEvent>{hold(vk::Left, HoldSource::Buttons)});
    // Controller 2 still had its hold to release, so nothing done to controller 1 in between has
    // touched it.
    EXPECT_EQ(pads.removed(2), release(vk::Up, HoldSource::Stick));
}

TEST(Gamepads, ButtonsTheGameDoesNotUseGiveNothing) {
    Gamepads pads;
    EXPECT_EQ(pads.buttonDown(0, PadButton::B), std::nullopt);
    // A gives a key as it goes down, so letting it go has nothing to report, here even without a
    // press before it.
    EXPECT_EQ(pads.buttonUp(0, PadButton::A), std::nullopt);
    // Polling must agree with the single events: bits without a key add nothing to the list.
    EXPECT_EQ(pads.read(0, {padBit(PadButton::X) | padBit(PadButton::B), 0, 0}),
              std::vector<FormEvent>{});
}

} // namespace
} // namespace zarvok::test
