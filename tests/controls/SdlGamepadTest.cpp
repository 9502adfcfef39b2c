// Controller input: events pushed through SDL's queue give the virtual keys of the game's keys,
// which change the game exactly as those keys do; held directions repeat as held keys do.
#include "backends/sdl/SdlGamepad.h"
#include "support/GameFixture.h"

#include <SDL.h>

#include <algorithm>

namespace zarvok::test {
namespace {

// The event is filled in by hand with no controller attached. Both this and axis() write the same
// id, 7, so buttons and stick count as one controller's.
SDL_Event button(Uint8 which, bool down = true) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.which = 7;
    event.cbutton.button = which;
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

// Values run from -32768 to 32767, with left and up negative. One event carries one axis, so the
// other keeps the value it last had.
SDL_Event axis(Uint8 which, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = 7;
    event.caxis.axis = which;
    event.caxis.value = value;
    return event;
}

// What the keys can change, compared between the keyboard's run and the controller's.
struct Observed {
    // observe() fills these by position, so a field added or moved here must be added or moved
    // there too.
    std::uint8_t stopped, playerDir, playerSteps, lastKey, keyRepeat, soundOn, shell;
    std::int32_t level;
    bool closed;
    // The defaulted comparison covers every member, so a new field takes part without further
    // work.
    bool operator==(const Observed&) const = default;
};

// Runs the same input twice, once as keys and once as controller events, each time in a game
// started afresh, and boils each run down to an Observed that can be compared.
class SdlGamepadTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The event subsystem is enough for the queue that the tests push to and poll from.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        const LevelRows level = makeLevel({7, 7}, {{2, 2}});
        // Several levels are needed so that the shoulder buttons have somewhere to go.
        writeLevels({level, level, level});
    }
    void TearDown() override {
        // SDL counts the starts of a subsystem, so this pairs with the one in SetUp; the base
        // fixture goes last, as it came first.
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        GameFixture::TearDown();
    }

    Observed observe() {
        return {state().Stopped,         state().PlayerDir, state().PlayerSteps,
                state().LastKey,         state().KeyRepeat, state().SoundOn,
                state().PShellActive[1], state().Level,     form->Closed()};
    }

    // A fresh game fed these keys, as the keyboard gives them.
    Observed afterKeys(const std::vector<std::uint16_t>& keys) {
        start();
        // Escape with no game running closes the form, and keys after that are dropped.
        // afterEvents() has the same guard, so both runs stop at the same point.
        for (std::uint16_t code : keys)
            if (!form->Closed()) key(code);
        return observe();
    }

    // A fresh game fed these controller events through SDL's queue; returns the keys they gave.
    Observed afterEvents(const std::vector<SDL_Event>& events, std::vector<std::uint16_t>& gave) {
        start();
        // A new translator for each run, so a direction still held at the end of one case can't
        // swallow the first press of the next.
        SdlGamepads gamepads;
        // SDL copies the event into its queue but takes a pointer to a non-const one, hence the
        // loop's own copy. The result is 1 when the event was queued, 0 when a filter dropped it
        // and negative on an error.
        for (SDL_Event event : events) EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            const std::optional<FormEvent> given = gamepads.translate(event);
            // A release has no counterpart in the list of keys: it ends a hold and presses
            // nothing.
            if (!given || given->kind == FormEvent::Kind::ReleaseKey) continue;
            // Recorded before the check for a closed form, so the list shows all that the
            // controller gave. It is appended to, never cleared here.
            gave.push_back(given->key);
            if (!form->Closed()) key(given->key);
        }
        return observe();
    }
};

TEST_F(SdlGamepadTest, ControllerInputChangesTheGameAsTheKeysDo) {
    const std::uint16_t S = vk::KeyS;
    // The keys are what the events must come to, with releases left out. The stick to the left,
    // traced: -30000 gives Left, -20000 is still the same hold, 0 lets go and -32768 gives Left
    // again, so two Lefts follow Return. In the next case x reaches 32767 while y is still there,
    // which gives Right; y going back to 0 then changes nothing.
    const struct {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<std::uint16_t> keys;
    } cases[] = {
        {"Start starts a game", {button(SDL_CONTROLLER_BUTTON_START)}, {vk::Return}},
        {"Back quits when no game runs", {button(SDL_CONTROLLER_BUTTON_BACK)}, {vk::Escape}},
        {"Start, then Back stops the game",
         {button(SDL_CONTROLLER_BUTTON_START), button(SDL_CONTROLLER_BUTTON_BACK)},
         {vk::Return, vk::Escape}},
        {"right shoulder is the next level",
         {button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)},
         {vk::Prior}},
        {"right, right, left shoulder",
         {button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
          button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)},
         {vk::Prior, vk::Prior, vk::Next}},
        {"Y switches the sound", {button(SDL_CONTROLLER_BUTTON_Y)}, {S}},
        {"A fires in a game",
         {button(SDL_CONTROLLER_BUTTON_START), button(SDL_CONTROLLER_BUTTON_A)},
         {vk::Return, vk::Space}},
        {"D-pad right turns, again arms",
         {button(SDL_CONTROLLER_BUTTON_START), button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
          button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false),
          button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)},
         {vk::Return, vk::Right, vk::Right}},
        {"D-pad up and down",
         {button(SDL_CONTROLLER_BUTTON_START), button(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
          button(SDL_CONTROLLER_BUTTON_DPAD_UP)},
         {vk::Return, vk::Down, vk::Up}},
        {"stick left, back to the middle, left",
         {button(SDL_CONTROLLER_BUTTON_START), axis(SDL_CONTROLLER_AXIS_LEFTX, -30000),
          axis(SDL_CONTROLLER_AXIS_LEFTX, -20000), axis(SDL_CONTROLLER_AXIS_LEFTX, 0),
          axis(SDL_CONTROLLER_AXIS_LEFTX, -32768)},
         {vk::Return, vk::Left, vk::Left}},
        {"stick down, then over to the right",
         {button(SDL_CONTROLLER_BUTTON_START), axis(SDL_CONTROLLER_AXIS_LEFTY, 32767),
          axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), axis(SDL_CONTROLLER_AXIS_LEFTY, 0)},
         {vk::Return, vk::Down, vk::Right}},
        {"a slight lean, the right stick, B, X and the triggers do nothing",
         {axis(SDL_CONTROLLER_AXIS_LEFTX, 10000), axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767),
          axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), button(SDL_CONTROLLER_BUTTON_B),
          button(SDL_CONTROLLER_BUTTON_X), button(SDL_CONTROLLER_BUTTON_LEFTSTICK)},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Observed byKeys = afterKeys(c.keys);
        std::vector<std::uint16_t> gave;
        const Observed byController = afterEvents(c.events, gave);
        // Checked apart from the state, because a wrong key that the game happens to ignore would
        // leave both runs equal.
        EXPECT_EQ(gave, c.keys);
        EXPECT_TRUE(byController == byKeys);
    }
}

// The comparison above would also hold if neither run changed anything, so this looks at the
// changes themselves.
TEST_F(SdlGamepadTest, TheTableChangesWhatItShould) {
    // Needed for the calls but not looked at; the keys of all the runs pile up in it.
    std::vector<std::uint16_t> gave;
    EXPECT_EQ(afterEvents({button(SDL_CONTROLLER_BUTTON_START)}, gave).stopped, 0);
    EXPECT_EQ(afterEvents({button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)}, gave).level, 2);
    EXPECT_TRUE(afterEvents({button(SDL_CONTROLLER_BUTTON_BACK)}, gave).closed);
    // Y switches the sound over, so the value to differ from is that of a fresh game given no
    // keys.
    const std::uint8_t soundBefore = afterKeys({}).soundOn;
    EXPECT_NE(afterEvents({button(SDL_CONTROLLER_BUTTON_Y)}, gave).soundOn, soundBefore);
    // Start comes first, because the shot has to be fired in a running game.
    EXPECT_EQ(
        afterEvents({button(SDL_CONTROLLER_BUTTON_START), button(SDL_CONTROLLER_BUTTON_A)}, gave)
            .shell,
        1);
}

// Builds either end of a hold, with the kind given outright.
FormEvent heldKey(FormEvent::Kind kind, std::uint16_t key, HoldSource source) {
    FormEvent event{kind};
    event.key = key;
    event.source = source;
    return event;
}

// Directions are held and let go, for the loop's repeat; other buttons are plain keys.
TEST(GamepadHoldTest, DirectionsAreHeldUntilLetGoAndButtonsArePressed) {
    SdlGamepads gamepads;
    using Kind = FormEvent::Kind;
    EXPECT_EQ(gamepads.translate(button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)),
              heldKey(Kind::HoldKey, vk::Right, HoldSource::Buttons));
    EXPECT_EQ(gamepads.translate(button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false)),
              heldKey(Kind::ReleaseKey, vk::Right, HoldSource::Buttons));
    // The expected press sets no source, since A is a plain key and not a hold.
    FormEvent space{Kind::Key};
    space.key = vk::Space;
    EXPECT_EQ(gamepads.translate(button(SDL_CONTROLLER_BUTTON_A)), space);
    // A press is complete as the button goes down; a hold, in contrast, needs its release to stop
    // the loop's repeat.
    EXPECT_EQ(gamepads.translate(button(SDL_CONTROLLER_BUTTON_A, false)), std::nullopt);
}

TEST(GamepadHoldTest, TheStickHoldsWhileItLeansAndLetsGoWhenItComesBack) {
    SdlGamepads gamepads;
    using Kind = FormEvent::Kind;
    // Each value below is judged against the state the one before left, so the order of these
    // calls matters.
    EXPECT_EQ(gamepads.translate(axis(SDL_CONTROLLER_AXIS_LEFTY, -20000)),
              heldKey(Kind::HoldKey, vk::Up, HoldSource::Stick));
    // Still leaning, less than the press threshold but more than the release one.
    EXPECT_EQ(gamepads.translate(axis(SDL_CONTROLLER_AXIS_LEFTY, -13000)), std::nullopt);
    // -13000 still held and -11000 lets go, so the release threshold lies between them.
    EXPECT_EQ(gamepads.translate(axis(SDL_CONTROLLER_AXIS_LEFTY, -11000)),
              heldKey(Kind::ReleaseKey, vk::Up, HoldSource::Stick));
    // The same value that kept the hold going a moment ago can't start one: from rest the stick
    // must pass the higher press threshold.
    EXPECT_EQ(gamepads.translate(axis(SDL_CONTROLLER_AXIS_LEFTY, -13000)), std::nullopt)
        << "below the press threshold again";
    // Over to another direction: the new one is held, which replaces the old.
    EXPECT_EQ(gamepads.translate(axis(SDL_CONTROLLER_AXIS_LEFTY, 30000)),
              heldKey(Kind::HoldKey, vk::Down, HoldSource::Stick));
    // The y axis still stands at 30000, for no event has moved it back. The answer is the hold of
    // Right alone, with no release of Down, so whoever takes these events must let a new hold
    // replace the old.
    EXPECT_EQ(gamepads.translate(axis(SDL_CONTROLLER_AXIS_LEFTX, 32000)),
              heldKey(Kind::HoldKey, vk::Right, HoldSource::Stick));
}

} // namespace
} // namespace zarvok::test

namespace zarvok::test {
namespace {

// A controller plugged in while the game runs is opened on its arrival and its buttons give
// keys; unplugged, it is closed and a held direction stops.
TEST(GamepadHotPlugTest, AControllerPluggedInLaterIsOpenedAndItsButtonsGiveKeys) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SdlGamepads gamepads;
    // The keys given and the holds let go, as the loop would take them.
    std::vector<std::uint16_t> released;
    // Takes all that is waiting and sorts it: presses and holds are returned for this call alone,
    // while releases gather in released over the whole test.
    const auto drain = [&gamepads, &released] {
        std::vector<std::uint16_t> keys;
        SDL_Event event;
        // Has SDL read the state of its controllers and queue what changed, which is how a button
        // set on the virtual pad becomes an event.
        SDL_GameControllerUpdate();
        while (SDL_PollEvent(&event)) {
            const std::optional<FormEvent> given = gamepads.translate(event);
            if (!given) continue;
            (given->kind == FormEvent::Kind::ReleaseKey ? released : keys).push_back(given->key);
        }
        return keys;
    };
    // Takes what is queued already, such as the arrival of a controller really plugged into the
    // machine, before the virtual one is attached.
    drain();
    // Zeroed first, so the callbacks not set here stay null. SDL checks the version field and
    // refuses a description without it.
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // This type is what makes SDL supply a controller mapping for the virtual device; as a plain
    // joystick it would not pass SDL_IsGameController.
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With the full counts of axes and buttons, the controller's own constants serve as the
    // numbers of the virtual device's buttons.
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = "test pad";
    // The result is a device index, not an instance id, and negative on failure.
    const int device = SDL_JoystickAttachVirtualEx(&description);
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device));
    drain(); // the arrival: the controller is opened
    // SDL finds a joystick by instance id only once it has been opened, so a null here means
    // translate() did not open it. The pointer is borrowed: the test sets buttons through it and
    // does not close it.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr) << "the arrival did not open the controller";
    // This just stores the new state; the event comes with the update inside drain().
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    EXPECT_EQ(drain(), std::vector<std::uint16_t>{vk::Return});
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    // Start is still down from the step before and must not give Return a second time.
    EXPECT_EQ(drain(), std::vector<std::uint16_t>{vk::Left});
    // The left direction is still held at this point, so its release has to come from the
    // unplugging.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    drain();
    // A search and not an exact comparison, so other releases may stand in the list too.
    EXPECT_NE(std::find(released.begin(), released.end(), vk::Left), released.end())
        << "unplugged, nothing is held";
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

} // namespace
} // namespace zarvok::test
