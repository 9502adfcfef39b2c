// Enemy fire: the fire decision, the flight of enemy shells, walls, and strikes on the player.
#include "EnemyFixture.h"
#include "core/files/FileError.h"

#include <algorithm>
#include <filesystem>

namespace zarvok::test {
namespace {

// Tests enemy shells by calling the form's numbered routines directly and then reading the shell
// arrays, single canvas pixels, the sound log and the frame count. run12 takes the fire decision,
// while run14 and run13 together fly a shell one pixel. Flight tests skip the decision: launch()
// writes a shell into the state and flyUntilEnd() steps it until its active flag drops. A strike
// depends on the map and the picture at once, since the shell must be in a cell marked with the
// player's code and find a tank colour ahead of it. Tests therefore have to set up both.
constexpr int MaxSteps = 1000;

class EnemyFire : public EnemyFixture {
  protected:
    // Puts enemy shell k in flight with its centre at field (x, y).
    void launch(int k, int x, int y, std::uint8_t dir) {
        state().EShellX[k] = x;
        state().EShellY[k] = y;
        state().EShellDir[k] = dir;
        state().EShellActive[k] = 1;
    }

    // One shell sub-step as the scheduler runs it for enemy shells: erase, then move and test.
    void shellStep() {
        // run14 blackens the dot at the position held in the state, so it has to come before run13
        // changes that position.
        form->run14();
        form->run13();
    }

    // Shell steps until shell k is out of flight; returns the steps taken.
    int flyUntilEnd(int k) {
        int steps = 0;
        // The cap keeps a shell that never ends from hanging the run. The longest flight here is
        // 300 steps, from x 140 to 440, so a count of 1000 means that the shell never ended.
        while (state().EShellActive[k] == 1 && steps < MaxSteps) {
            shellStep();
            ++steps;
        }
        return steps;
    }

    // Leaves out the "stop" entries, so the tests compare only which files are opened and played,
    // and in what order.
    std::vector<std::string> soundsAskedFor() const {
        std::vector<std::string> asked;
        for (const std::string& entry : platform->sound.log)
            if (entry != "stop") asked.push_back(entry);
        return asked;
    }

    // Works by exclusion: a colour that is not black, wall olive, maroon or white counts as tank.
    // Anything new drawn on the path in another colour would be taken for the player.
    bool showsTank(int fieldX, int fieldY) const {
        const TColor c = pixel(formX(fieldX), formY(fieldY));
        return c != clBlack && c != clOlive && c != clMaroon && c != clWhite;
    }

    // The player stands on (7, 7) facing up with its code marked; a shell of enemy 1 flies
    // right along row 7 from the centre of (7, 5). Returns the field x at which the canvas
    // shows the player's picture two pixels ahead for the first time.
    int aimAtPlayer() {
        startLevel({7, 7}, {{3, 3}, {11, 3}});
        // Set to 0 here so that a strike which ends the game can be seen turning it to 1.
        state().Stopped = 0;
        markAllTanks();
        launch(1, centreOf(5), centreOf(7), DirRight);
        // The search covers the player's cell only, field x 200 to 239, and looks two pixels ahead
        // because that is where the shell samples the picture. If no tank colour is found it
        // returns 240.
        int x = fieldOf(7);
        while (x < fieldOf(8) && !showsTank(x + 2, centreOf(7))) ++x;
        return x;
    }
};

struct DecisionCase {
    const char* what;
    int dx; // pixels off the grid point
    std::uint8_t shellActive;
    std::uint8_t dir;
    double threshold;
    double r;
    bool fires;
    // How many random numbers run12 may take. Zero means the decision ended on position, direction
    // or a flying shell before chance was asked, so later draws are not shifted.
    int draws;
};

class EnemyFireDecision : public EnemyFire, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(EnemyFireDecision, FiresOnlyWhenSettingOffWithItsShellEndedAndByChance) {
    const DecisionCase& c = GetParam();
    startLevel({12, 12}, {{7, 7}});
    placeEnemy(1, {7, 7}, c.dir, c.dx);
    state().EShellActive[1] = c.shellActive;
    state().FireThreshold = c.threshold;
    script({c.r});
    form->run12();
    EXPECT_EQ(platform->random.draws, c.draws) << c.what;
    // The active flag alone cannot tell a new shot from a shell that was already in flight, so a
    // shot counts only if the slot was free before.
    EXPECT_EQ(state().EShellActive[1] == 1 && c.shellActive == 0, c.fires) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, EnemyFireDecision,
    ::testing::Values(
        DecisionCase{"sets off, lucky", 0, 0, DirRight, 0.5, 0.7, true, 1},
        DecisionCase{"r equal to the threshold fires", 0, 0, DirRight, 0.5, 0.5, true, 1},
        DecisionCase{"r below the threshold", 0, 0, DirRight, 0.5, 0.49, false, 1},
        DecisionCase{"threshold 0 always fires", 0, 0, DirUp, 0.0, 0.0, true, 1},
        DecisionCase{"threshold 1 never fires", 0, 0, DirUp, 1.0, 0.9999999, false, 1},
        DecisionCase{"between grid points", 5, 0, DirRight, 0.0, 0.9, false, 0},
        DecisionCase{"its shell still flies", 0, 1, DirRight, 0.0, 0.9, false, 0},
        DecisionCase{"it stands", 0, 0, DirNone, 0.0, 0.9, false, 0}));

struct StartCase {
    std::uint8_t dir;
    int dx;
    int dy; // the shell's start relative to the enemy's top-left corner
};

class EnemyShellStart : public EnemyFire, public ::testing::WithParamInterface<StartCase> {};

TEST_P(EnemyShellStart, StartsAtTheCentreOfTheCellAhead) {
    const StartCase& c = GetParam();
    startLevel({12, 12}, {{7, 7}});
    placeEnemy(1, {7, 7}, c.dir);
    // With threshold 0 a shot follows whatever number is drawn, so nothing needs to be scripted.
    state().FireThreshold = 0.0;
    form->run12();
    ASSERT_EQ(state().EShellActive[1], 1);
    // The enemy's corner is at field (200, 200). Facing right, the shell starts at (260, 220), the
    // centre of cell (7, 8); facing up, at (220, 180), the centre of (6, 7).
    EXPECT_EQ(state().EShellX[1], fieldOf(7) + c.dx);
    EXPECT_EQ(state().EShellY[1], fieldOf(7) + c.dy);
    EXPECT_EQ(state().EShellDir[1], c.dir);
}

INSTANTIATE_TEST_SUITE_P(Directions, EnemyShellStart,
                         ::testing::Values(StartCase{DirUp, 20, -20}, StartCase{DirRight, 60, 20},
                                           StartCase{DirDown, 20, 60},
                                           StartCase{DirLeft, -20, 20}));

TEST_F(EnemyFire, InTheBeatEveryEnemySettingOffFiresAtThreshold0UnlessItsShellFlies) {
    startLevel({12, 12}, {{3, 3}, {3, 7}, {3, 11}});
    for (int k = 1; k <= 3; ++k) placeEnemy(k, {3, 3 + 4 * (k - 1)}, DirDown);
    markAllTanks();
    // Enemy 2 gets a shell far from its tank. Were it fired again, its x would jump from 10 to
    // 220.
    launch(2, 10, 10, DirLeft);
    state().FireThreshold = 0.0;
    // Turn and fire decisions are both taken in the run04 pass that starts from 39, which is why
    // one pass uses up the five scripted numbers.
    state().DirCycle = 39;
    scriptRepeated(0.0, 5); // three turn decisions (none turns), two fire decisions
    form->run04();
    EXPECT_EQ(state().EShellActive[1], 1);
    EXPECT_EQ(state().EShellX[2], 10) << "the shell in flight is not fired again";
    EXPECT_EQ(state().EShellActive[3], 1);
    // Row 3 starts at field y 40, so the shell starts at 100; had the tank stepped down first, it
    // would be 101.
    EXPECT_EQ(state().EShellY[1], fieldOf(3) + 60) << "fired before the one-pixel step";
}

TEST_F(EnemyFire, AtThreshold1NoEnemyEverFires) {
    startLevel({12, 12}, {{3, 3}, {3, 7}, {3, 11}});
    state().FireThreshold = 1.0;
    markAllTanks();
    // At one pixel a pass, 400 passes are the length of ten cells, which gives moving enemies many
    // grid points at which to decide.
    for (int pass = 1; pass <= 40 * 10; ++pass) {
        form->run04();
        form->run06();
    }
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(state().EShellActive[k], 0) << "enemy " << k;
}

struct PathCase {
    const char* side;
    int x;
    int y;
    std::uint8_t dir;
    int endX;
    int endY;
};

class EnemyShellPath : public EnemyFire, public ::testing::WithParamInterface<PathCase> {};

// The field is 440 pixels wide and high. Down and right end on the first pixel beyond it, 440, but
// up and left fly on to -40, a whole cell past the edge: 20 steps against 60.
TEST_P(EnemyShellPath, LeavesTheFieldIntoTheBorderRing) {
    const PathCase& c = GetParam();
    startLevel({12, 12}, {{3, 3}});
    launch(1, c.x, c.y, c.dir);
    const int steps = flyUntilEnd(1);
    EXPECT_EQ(state().EShellX[1], c.endX) << c.side;
    EXPECT_EQ(state().EShellY[1], c.endY) << c.side;
    // Only one coordinate changes in a flight, so the sum is its length, and equality shows that
    // each step moves exactly one pixel.
    EXPECT_EQ(steps, std::abs(c.endX - c.x) + std::abs(c.endY - c.y)) << c.side;
    EXPECT_NE(pixel(formX(c.endX), formY(c.endY)), clOlive) << "no wall drawn in the border";
}

INSTANTIATE_TEST_SUITE_P(Sides, EnemyShellPath,
                         ::testing::Values(PathCase{"down", 220, 420, DirDown, 220, 440},
                                           PathCase{"right", 420, 220, DirRight, 440, 220},
                                           PathCase{"up", 220, 20, DirUp, 220, -40},
                                           PathCase{"left", 20, 220, DirLeft, -40, 220}));

struct WallCase {
    std::uint8_t dir;
    Cell from; // the shell starts at this cell's centre, next to the wall on (7, 7)
    int endX;
    int endY;
};

class EnemyShellWall : public EnemyFire, public ::testing::WithParamInterface<WallCase> {};

// The wall cell covers field 200 to 239 both ways. A shell going right or down ends at 200 and one
// going left or up at 239, in each case the first pixel inside.
TEST_P(EnemyShellWall, EndsOnEnteringAnInnerWallAndRedrawsIt) {
    const WallCase& c = GetParam();
    startLevel({12, 12}, {{3, 3}}, {{7, 7}});
    // Blackens the drawn wall while the map keeps it, so the olive found afterwards must come from
    // the redraw at the end of the flight.
    clearField();
    launch(1, centreOf(c.from.col), centreOf(c.from.row), c.dir);
    flyUntilEnd(1);
    EXPECT_EQ(state().EShellX[1], c.endX);
    EXPECT_EQ(state().EShellY[1], c.endY);
    // A wall square fills offsets 1 to 38 of its 40-pixel cell. Its two opposite corners are
    // olive, while offset 0 stays black like the margin where the shell ended.
    EXPECT_EQ(pixel(formX(fieldOf(7) + 1), formY(fieldOf(7) + 1)), clOlive);
    EXPECT_EQ(pixel(formX(fieldOf(7) + 38), formY(fieldOf(7) + 38)), clOlive);
    EXPECT_EQ(pixel(formX(fieldOf(7)), formY(fieldOf(7))), clBlack);
    EXPECT_EQ(pixel(formX(c.endX), formY(c.endY)), clBlack) << "not drawn in the wall";
}

INSTANTIATE_TEST_SUITE_P(Directions, EnemyShellWall,
                         ::testing::Values(WallCase{DirRight, {7, 6}, 200, 220},
                                           WallCase{DirLeft, {7, 8}, 239, 220},
                                           WallCase{DirDown, {6, 7}, 220, 200},
                                           WallCase{DirUp, {8, 7}, 220, 239}));

TEST_F(EnemyFire, ShellFliesOverEnemiesAndTheirCells) {
    startLevel({12, 12}, {{3, 3}, {7, 9}});
    state().Stopped = 0;
    markAllTanks();
    // Makes sure that the cell in the shell's path really carries enemy 2's code; otherwise the
    // flight would cross an empty cell and show nothing.
    ASSERT_EQ(cell(7, 9), 12);
    launch(1, centreOf(5), centreOf(7), DirRight);
    flyUntilEnd(1);
    EXPECT_EQ(state().EShellX[1], 440);
    EXPECT_EQ(state().PlayerLives, 3);
}

// The strike on the player with the sound on and off: the sound on plays CLICK.WAV, waits three
// more pacing delays and opens ARROW.WAV again; off, nothing is opened.
TEST_F(EnemyFire, StrikesThePlayerAtTheFirstPixelOfItsPictureWithOrWithoutSound) {
    // Both cases show 25 explosion frames and two waits of three. The sound adds a third wait, so
    // 34 frames against 31.
    const struct {
        std::uint8_t soundOn;
        int frames;
        std::vector<std::string> sounds;
    } cases[] = {
        {1, 25 + 3 + 3 + 3, {"open CLICK.WAV", "play CLICK.WAV", "open ARROW.WAV"}},
        {0, 25 + 3 + 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soundOn == 1 ? "sound on" : "sound off");
        const int strikeX = aimAtPlayer();
        // Read before the flight, because the explosion and the panel routine wipe out the tank's
        // picture at this spot.
        const TColor tankColour = pixel(formX(strikeX + 2), formY(centreOf(7)));
        state().SoundOn = c.soundOn;
        // Setting up the level can leave entries and frames of its own, so both records are
        // emptied just before the flight.
        platform->sound.log.clear();
        platform->presenter.frames = 0;
        const int steps = flyUntilEnd(1);

        EXPECT_EQ(state().EShellX[1], strikeX);
        EXPECT_EQ(steps, strikeX - centreOf(5));
        // The strike leaves the colour it sampled, two pixels ahead of the shell, in both probe
        // fields.
        EXPECT_EQ(TColor(state().Probe), tankColour);
        EXPECT_EQ(state().Probe2, state().Probe);
        EXPECT_EQ(state().PlayerLives, 2);
        EXPECT_EQ(state().Stopped, 0);
        EXPECT_EQ(platform->presenter.frames, c.frames);
        EXPECT_EQ(soundsAskedFor(), c.sounds);
        EXPECT_EQ(pixel(formX(strikeX + 20), formY(centreOf(7))), clBlack)
            << "the panel routine cleared the explosion";
        EXPECT_TRUE(form->MediaPlayer1.IsOpen()) << "it holds a sound for the next strike";
    }
}

// The player's code is still on the map but its picture is gone, and the code alone does not make
// a strike: the shell crosses the cell and runs the full 300 pixels to the border.
TEST_F(EnemyFire, ShellInThePlayersCellWithBlackAheadFliesOn) {
    aimAtPlayer();
    clearField(); // as right after the panel routine: the player is not drawn yet
    const int steps = flyUntilEnd(1);
    EXPECT_EQ(state().EShellX[1], 440);
    EXPECT_EQ(steps, 440 - centreOf(5));
    EXPECT_EQ(state().PlayerLives, 3);
}

struct LivesCase {
    // Lives are held in a signed byte, and the game ends when the count after the strike is zero
    // or less.
    std::int8_t before;
    std::int8_t after;
    bool defeat;
};

class EnemyStrikeLives : public EnemyFire, public ::testing::WithParamInterface<LivesCase> {};

TEST_P(EnemyStrikeLives, TakesOneLifeAndTheLastOneEndsTheGame) {
    const LivesCase& c = GetParam();
    aimAtPlayer();
    state().SoundOn = 0;
    state().PlayerLives = c.before;
    state().GameStartSecs = 12 * 3600 - 75; // the fixed clock says 12:00:00
    // Two bystanders: a second enemy shell in row 11 and a player shell in slot 3. A defeat must
    // clear them, and the loss of one life must leave them alone. The 99 makes a cleared position
    // differ from one never set.
    launch(2, centreOf(3), centreOf(11), DirRight);
    state().PShellActive[3] = 1;
    state().PShellX[3] = 99;
    flyUntilEnd(1);

    EXPECT_EQ(state().PlayerLives, c.after);
    EXPECT_EQ(state().Stopped, c.defeat ? 1 : 0);
    if (c.defeat) {
        EXPECT_EQ(state().Message1, "Game over.");
        EXPECT_EQ(state().Message2, "Defeat !");
        EXPECT_EQ(state().SecondsText, "75");
        for (int k = 1; k <= EnemySlots; ++k) EXPECT_EQ(state().EShellActive[k], 0);
        EXPECT_EQ(state().PShellActive[3], 0);
        EXPECT_EQ(state().PShellX[3], 0);
        EXPECT_EQ(state().EShellX[2], 0);
    } else {
        EXPECT_EQ(state().Message1, "");
        EXPECT_EQ(state().EShellActive[2], 1) << "the next shell flies on";
        // Shell 2 starts at x 60 and moves in the same steps as the striking one, so it is well
        // under way but far from the border when the strike comes.
        EXPECT_GT(state().EShellX[2], centreOf(3));
        EXPECT_EQ(state().PShellActive[3], 1);
    }
}

// A strike at 0 or -1 lives still counts down and ends the game. Taking one from -128 wraps to
// 127, which is above zero, so that game goes on.
INSTANTIATE_TEST_SUITE_P(Lives, EnemyStrikeLives,
                         ::testing::Values(LivesCase{3, 2, false}, LivesCase{1, 0, true},
                                           LivesCase{0, -1, true}, LivesCase{-1, -2, true},
                                           LivesCase{-128, 127, false}));

struct EdgeCase {
    const char* what;
    std::uint8_t dir;
    Cell playerCell;
    int tankX; // a single tank-coloured pixel, field coordinates
    int tankY;
    bool strikes;
};

class EnemyStrikeEdge : public EnemyFire, public ::testing::WithParamInterface<EdgeCase> {};

// A shell flies up column 7 or left along row 7 into a player cell on the field's edge.
TEST_P(EnemyStrikeEdge, NeverStrikesWithinTenPixelsOfTheTopOrLeftEdge) {
    const EdgeCase& c = GetParam();
    startLevel({12, 12}, {{11, 3}});
    state().SoundOn = 0;
    clearField();
    // The player really stands on (12, 12). Writing its code into the edge cell by hand lets the
    // single lime pixel below be the whole tank picture, so the strike position is exact.
    cell(c.playerCell.row, c.playerCell.col) = std::uint8_t(playerCode(state()));
    form->Canvas.Pen.Color = clLime;
    form->Canvas.Brush.Color = clLime;
    form->Canvas.Rectangle(formX(c.tankX), formY(c.tankY), formX(c.tankX) + 1, formY(c.tankY) + 1);
    if (c.dir == DirUp)
        launch(1, centreOf(7), centreOf(3), DirUp);
    else
        launch(1, centreOf(3), centreOf(7), DirLeft);
    flyUntilEnd(1);
    EXPECT_EQ(state().PlayerLives, c.strikes ? 2 : 3) << c.what;
    if (c.strikes) {
        // Only the coordinate along the flight tells where it struck. At 11 the shell samples
        // pixel 9 and strikes; a tank pixel at 8 would need a strike at 10, where none happens.
        EXPECT_EQ(c.dir == DirUp ? state().EShellY[1] : state().EShellX[1], 11) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, EnemyStrikeEdge,
    ::testing::Values(EdgeCase{"up, tank pixel at y 9: strikes at 11", DirUp, {2, 7}, 220, 9, true},
                      EdgeCase{"up, tank pixel at y 8: at 10, no", DirUp, {2, 7}, 220, 8, false},
                      EdgeCase{"left, tank pixel at x 9", DirLeft, {7, 2}, 9, 220, true},
                      EdgeCase{"left, tank pixel at x 8", DirLeft, {7, 2}, 8, 220, false}));

TEST_F(EnemyFire, MissingClickSoundStopsTheStrikeAfterTheExplosion) {
    const int strikeX = aimAtPlayer();
    std::filesystem::remove(folder / "CLICK.WAV");
    platform->presenter.frames = 0;
    // Stops one pixel short of the strike. The last step is then taken by hand, so that the
    // exception is expected from run13 alone and not from the erase before it.
    for (int step = centreOf(5); step < strikeX - 1; ++step) shellStep();
    form->run14();
    EXPECT_THROW(form->run13(), EFileError);
    // The shell is ended before the sound is opened, and the life is taken after it, so a failure
    // in between leaves the shell gone and the lives at 3.
    EXPECT_EQ(state().EShellActive[1], 0);
    EXPECT_EQ(state().PlayerLives, 3) << "no life taken";
    // The 25 explosion frames and the first wait of three have passed when the sound file is found
    // missing.
    EXPECT_EQ(platform->presenter.frames, 25 + 3);
    EXPECT_EQ(pixel(formX(strikeX + 25), formY(centreOf(7))), clRed) << "explosion stays";
    EXPECT_NE(pixel(formX(strikeX + 27), formY(centreOf(7))), clRed);
}

TEST_F(EnemyFire, MissingArrowSoundStopsTheStrikeAfterTheClick) {
    const int strikeX = aimAtPlayer();
    // Starting a game opens this file as well, so it is removed only after aimAtPlayer() has set
    // the level up.
    std::filesystem::remove(folder / "ARROW.WAV");
    platform->sound.log.clear();
    for (int step = centreOf(5); step < strikeX - 1; ++step) shellStep();
    form->run14();
    EXPECT_THROW(form->run13(), EFileError);
    // The failed open leaves no entry in the log. The life is still untaken at this point, so it
    // is taken only after both sounds have been dealt with.
    EXPECT_EQ(soundsAskedFor(), (std::vector<std::string>{"open CLICK.WAV", "play CLICK.WAV"}));
    EXPECT_EQ(state().PlayerLives, 3);
}

TEST_F(EnemyFire, EraseBlackensTheShellsInFlightOfLiveEnemiesOnly) {
    startLevel({12, 12}, {{3, 3}, {3, 7}});
    launch(1, 100, 100, DirUp);
    launch(2, 200, 100, DirUp);
    // Launched first and then switched off, so that the slot keeps a real position and only its
    // flag can hold back the erase.
    state().EShellActive[2] = 0;
    launch(3, 300, 100, DirUp); // beyond EnemyCount
    for (int x : {100, 200, 300}) {
        form->Canvas.Pen.Color = clWhite;
        form->Canvas.Brush.Color = clWhite;
        // Draws a dot of two by two pixels around the centre, the size of a shell figure, and the
        // checks below read its top left pixel.
        form->Canvas.Rectangle(formX(x) - 1, formY(100) - 1, formX(x) + 1, formY(100) + 1);
    }
    form->run14();
    EXPECT_EQ(pixel(formX(100) - 1, formY(100) - 1), clBlack);
    EXPECT_EQ(pixel(formX(200) - 1, formY(100) - 1), clWhite);
    EXPECT_EQ(pixel(formX(300) - 1, formY(100) - 1), clWhite);
}

} // namespace
} // namespace zarvok::test
