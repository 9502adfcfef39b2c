// The commands by key and by click, in each timer state.
#include "support/GameFixture.h"

namespace zarvok::test {
namespace {

// Drives the form by keys and by clicks from each of three timer states and checks the state, the
// picture and the sound log that result. SetUp writes three levels and starts the form. A test
// that needs a particular state calls start() again and then enter(), which plays a real new game
// and, for the countdown, sets the stopped flag by hand. The three states are told apart by two
// values together, S.Stopped and Timer1.Enabled, so a test that changes one of them alone moves
// the form into another state.
enum class TimerState { Idle, Running, Countdown };

// Points inside the four click strips of the panel.
constexpr int StripX = 530;
// The misses listed in ClicksOnOrBesideTheStripsDoNothing bound the strips: y 56 and 108 miss this
// one while 57 hits it, so 80 is well inside.
constexpr int LevelStripY = 80;
constexpr int NewGameStripY = 130;
constexpr int SoundStripY = 180;
constexpr int ExitStripY = 220;

class CommandsTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        std::vector<LevelRows> levels;
        // Each level has its single wall in row 7 at a different column, 2, 3 and 4, so
        // LevelChanges can tell from the map which level was loaded.
        for (int level = 1; level <= 3; ++level)
            levels.push_back(makeLevel({12, 7}, {{2, 2}}, {{7, 1 + level}}));
        writeLevels(levels);
        start();
    }

    // Expects a form fresh from start(), because Idle is simply left as it is. The countdown is a
    // started game with Stopped set to 1 while the timer keeps running; idleTicks is used for that
    // state alone.
    void enter(TimerState timerState, int idleTicks = 0) {
        if (timerState == TimerState::Idle) return;
        newGame();
        if (timerState == TimerState::Countdown) {
            state().Stopped = 1;
            state().IdleTicks = idleTicks;
        }
    }

    bool running() const { return form->S.Stopped == 0 && form->Timer1.Enabled; }
    bool idle() const { return form->S.Stopped == 1 && !form->Timer1.Enabled; }
    bool countdown() const { return form->S.Stopped == 1 && form->Timer1.Enabled; }
};

TEST_F(CommandsTest, EscapeInEveryState) {
    const struct {
        // A row that closes the form leaves the other two columns unchecked. For the rest,
        // endsIdle false means the countdown goes on: Escape stops the timer at 647 idle ticks but
        // no longer at 648.
        TimerState state;
        int idleTicks;
        bool closes, endsIdle, showsSeconds;
    } cases[] = {
        {TimerState::Idle, 0, true, false, false},
        {TimerState::Running, 0, false, true, true},
        {TimerState::Countdown, 0, false, true, true},
        {TimerState::Countdown, 1, false, true, false},
        {TimerState::Countdown, 647, false, true, false},
        {TimerState::Countdown, 648, false, false, false},
        {TimerState::Countdown, 650, false, false, false},
    };
    for (const auto& c : cases) {
        for (bool byClick : {false, true}) {
            start();
            // The clock is set before enter() so that the new game starts at 12:00:00. Moved on to
            // 12:00:42 before the Escape, it gives "* 42 *", while the planted "17" survives where
            // no seconds are written.
            platform->clock.time = {12, 0, 0};
            enter(c.state, c.idleTicks);
            state().SecondsText = "17";
            platform->clock.time = {12, 0, 42};
            if (byClick)
                platform->click(*form, StripX, ExitStripY);
            else
                key(vk::Escape);
            SCOPED_TRACE(::testing::Message() << int(c.state) << " idle " << c.idleTicks
                                              << (byClick ? " click" : " key"));
            EXPECT_EQ(form->Closed(), c.closes);
            if (c.closes) continue;
            EXPECT_EQ(idle(), c.endsIdle);
            EXPECT_EQ(countdown(), !c.endsIdle);
            EXPECT_EQ(state().SecondsText, c.showsSeconds ? "* 42 *" : "17");
        }
    }
}

// The first Escape stops the timer and leaves the form idle, and from idle the second one closes
// it.
TEST_F(CommandsTest, EscapeTwiceDuringAGameEndsTheProgram) {
    newGame();
    key(vk::Escape);
    EXPECT_FALSE(form->Closed());
    EXPECT_TRUE(idle());
    key(vk::Escape);
    EXPECT_TRUE(form->Closed());
}

TEST_F(CommandsTest, NewGameByKeyAndByClick) {
    for (bool byClick : {false, true}) {
        for (TimerState from : {TimerState::Idle, TimerState::Countdown}) {
            start();
            enter(from, 5);
            // The message is planted so that the empty text expected below can only come from the
            // new game.
            state().Message1 = "Game over.";
            key(vk::Space); // a shell that the new game clears
            if (byClick)
                platform->click(*form, StripX, NewGameStripY);
            else
                newGame();
            EXPECT_TRUE(running());
            EXPECT_EQ(state().IdleTicks, 0);
            EXPECT_EQ(state().DirCycle, 38);
            EXPECT_EQ(state().Message1, "");
            EXPECT_EQ(state().SecondsText, " 0");
            EXPECT_EQ(state().PShellActive[1], 0);
            EXPECT_EQ(platform->sound.log.back(), "open ARROW.WAV");
        }
    }
}

TEST_F(CommandsTest, EnterWhileRunningDoesNothing) {
    newGame();
    // Straight after a new game DirCycle is 38, the same value a restart would set, so without
    // these ticks the two could not be told apart.
    ticks(30);
    const int x = state().PlayerX;
    const auto cycle = state().DirCycle;
    newGame();
    platform->click(*form, StripX, NewGameStripY);
    EXPECT_EQ(state().DirCycle, cycle);
    EXPECT_EQ(state().PlayerX, x);
}

// PgUp stops at the last level and PgDn at the first, but a click on the strip wraps from 3 to 1.
// In the countdown a change also stops the timer, yet keeps the idle ticks at 9.
TEST_F(CommandsTest, LevelChanges) {
    const struct {
        int from;
        std::uint16_t key; // 0: a click on the level strip
        int to;
    } cases[] = {
        {1, vk::Prior, 2}, {3, vk::Prior, 3}, {2, vk::Next, 1},
        {1, vk::Next, 1},  {1, 0, 2},         {3, 0, 1},
    };
    for (TimerState from : {TimerState::Idle, TimerState::Countdown}) {
        for (const auto& c : cases) {
            start();
            state().Level = c.from;
            enter(from, 9);
            if (c.key != 0)
                key(c.key);
            else
                platform->click(*form, StripX, LevelStripY);
            EXPECT_EQ(state().Level, c.to) << c.from << " key " << c.key;
            EXPECT_TRUE(idle());
            EXPECT_EQ(state().IdleTicks, from == TimerState::Countdown ? 9 : 0);
            EXPECT_EQ(cell(7, 1 + c.to), CellWall) << "the level's walls are loaded";
            // The wall in column 1 + to starts at field x (to - 1) * 40: for level 2 that is 40,
            // with its centre at 60. Row 7 starts at y 200, centre 220.
            EXPECT_EQ(pixel(formX((c.to - 1) * 40 + 20), formY(5 * 40 + 20)), clOlive);
            EXPECT_EQ(state().EnemyCount, 0) << "set-up ran again on the set-up map";
        }
    }
}

TEST_F(CommandsTest, LevelChangesDoNothingWhileRunning) {
    newGame();
    for (std::uint16_t k : {vk::Prior, vk::Next}) key(k);
    platform->click(*form, StripX, LevelStripY);
    EXPECT_EQ(state().Level, 1);
    EXPECT_TRUE(running());
}

TEST_F(CommandsTest, WithoutLevelsPgUpStaysAndTheStripGoesToOne) {
    writeLevels({makeLevel({12, 7}, {})}); // one level counts as none
    // SetUp has already started the form with three levels, so it has to start again to take up
    // the replaced file.
    start();
    ASSERT_EQ(state().LevelCount, 0);
    key(vk::Prior);
    EXPECT_EQ(state().Level, 1);
    platform->click(*form, StripX, LevelStripY);
    EXPECT_EQ(state().Level, 1);
}

TEST_F(CommandsTest, TwoPgUpsLeaveAKeyRepeat) {
    key(vk::Prior);
    EXPECT_EQ(state().KeyRepeat, 0);
    key(vk::Prior);
    EXPECT_EQ(state().KeyRepeat, 1);
    EXPECT_EQ(state().LastKey, vk::Prior);
}

TEST_F(CommandsTest, SoundToggleInEveryStateRedrawsItsLine) {
    const auto before = form->Canvas.pixelData();
    for (TimerState s : {TimerState::Idle, TimerState::Running, TimerState::Countdown}) {
        start();
        enter(s, 3);
        const auto picture = form->Canvas.pixelData();
        key(vk::KeyS);
        EXPECT_EQ(state().SoundOn, 0);
        EXPECT_NE(form->Canvas.pixelData(), picture);
        platform->click(*form, StripX, SoundStripY);
        EXPECT_EQ(state().SoundOn, 1);
        // Only the idle form still shows the opening picture; the other two states have had a game
        // started over it.
        if (s == TimerState::Idle) {
            EXPECT_EQ(form->Canvas.pixelData(), before);
        }
    }
}

TEST_F(CommandsTest, ClicksOnOrBesideTheStripsDoNothing) {
    const std::pair<int, int> misses[] = {
        {StripX, 56}, {StripX, 108}, {StripX, 162}, {StripX, 202}, {StripX, 244},
        {461, 80},    {613, 80},     {460, 130},    {StripX, 30},  {StripX, 300},
        {200, 200},   {-5, 80},      {StripX, 250},
    };
    // The four checks answer for the four strips: a hit would toggle the sound, raise the level to
    // 2, start a game or close the form. As nothing changes, the clicks can share one form.
    for (auto [x, y] : misses) {
        platform->click(*form, x, y);
        EXPECT_EQ(state().SoundOn, 1) << x << "," << y;
        EXPECT_EQ(state().Level, 1) << x << "," << y;
        EXPECT_TRUE(idle()) << x << "," << y;
        EXPECT_FALSE(form->Closed()) << x << "," << y;
    }
    platform->click(*form, 462, 57, 3); // any button, just inside
    EXPECT_EQ(state().Level, 2);
}

TEST_F(CommandsTest, KeyFilterWhileAnIdleResetKeepsFailing) {
    newGame();
    state().Stopped = 1;
    // Past the 648 ticks at which Escape stops working, movement, fire and level keys are dropped
    // before LastKey is recorded, while the sound key and a new game still get through.
    state().IdleTicks = 651;
    for (std::uint16_t k : {vk::Left, vk::Up, vk::Space, vk::Prior, vk::Next}) key(k);
    EXPECT_EQ(state().LastKey, 0);
    EXPECT_EQ(state().PShellActive[1], 0);
    key(vk::KeyS);
    EXPECT_EQ(state().SoundOn, 0);
    newGame();
    EXPECT_TRUE(running());
}

TEST_F(CommandsTest, OtherKeysDoNothing) {
    const auto picture = form->Canvas.pixelData();
    for (int k : {0x41, 0x5A, 0x30, 0x70, 0x2E}) key(std::uint16_t(k));
    EXPECT_TRUE(idle());
    EXPECT_FALSE(form->Closed());
    EXPECT_EQ(state().LastKey, 0);
    EXPECT_EQ(form->Canvas.pixelData(), picture);
}

} // namespace
} // namespace zarvok::test
