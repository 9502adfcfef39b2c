// The player's shells: slots, flight to walls and the border, and the strike read from the canvas.
#include "PlayerTestFixture.h"
#include "game/ui/Sounds.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace zarvok::test {
namespace {

const Cell Centre{7, 7}; // the tank's top-left corner at field (200, 200)

using PlayerShells = PlayerFixture;

bool isTankColour(TColor c) {
    return c != clBlack && c != clOlive && c != clMaroon && c != clWhite;
}

bool anyPlay(const std::vector<std::string>& log) {
    return std::find(log.begin(), log.end(), "play ARROW.WAV") != log.end();
}

// Slot choice: the lowest free slot takes the shell; with none free nothing changes.
struct SlotCase {
    std::string name;
    std::vector<int> busy;
    int expectedSlot; // 0: no slot
};

std::ostream& operator<<(std::ostream& out, const SlotCase& c) {
    return out << c.name;
}

const SlotCase SlotCases[] = {
    {"AllFreeTakesFirst", {}, 1},
    {"FirstAndThirdBusyTakesSecond", {1, 3}, 2},
    {"FourBusyTakesLast", {1, 2, 3, 4}, 5},
    {"AllBusyFiresNothing", {1, 2, 3, 4, 5}, 0},
};

class SlotTable : public PlayerFixture, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotTable, SpaceFillsTheLowestFreeSlot) {
    const SlotCase& c = GetParam();
    startLevel(Centre);
    GameState& s = state();
    for (int slot : c.busy) {
        s.PShellActive[slot] = 1;
        s.PShellX[slot] = 7;
        s.PShellY[slot] = 7;
        s.PShellDir[slot] = DirDown;
    }
    const std::vector<std::uint32_t> before = form->Canvas.pixelData();
    key(vk::Space);
    for (int slot = 1; slot <= 5; ++slot) {
        const bool busy = std::count(c.busy.begin(), c.busy.end(), slot) > 0;
        if (slot == c.expectedSlot) {
            EXPECT_EQ(int(s.PShellActive[slot]), 1);
            EXPECT_EQ(s.PShellX[slot], 220);
            EXPECT_EQ(s.PShellY[slot], 180);
            EXPECT_EQ(int(s.PShellDir[slot]), int(DirUp));
        } else if (busy) {
            EXPECT_EQ(s.PShellX[slot], 7) << "slot " << slot;
            EXPECT_EQ(int(s.PShellDir[slot]), int(DirDown)) << "slot " << slot;
        } else {
            EXPECT_EQ(int(s.PShellActive[slot]), 0) << "slot " << slot;
        }
    }
    EXPECT_TRUE(form->Canvas.pixelData() == before) << "firing draws nothing";
}

INSTANTIATE_TEST_SUITE_P(Player, SlotTable, ::testing::ValuesIn(SlotCases),
                         [](const auto& testCase) { return testCase.param.name; });

// The start point: 40 pixels ahead of the tank's centre, also for a tank between grid points.
struct StartCase {
    std::string name;
    std::uint8_t dir;
    int tankDx;
    int tankDy;
    int x;
    int y;
};

std::ostream& operator<<(std::ostream& out, const StartCase& c) {
    return out << c.name;
}

const StartCase StartCases[] = {
    {"Up", DirUp, 0, 0, 220, 180},
    {"Right", DirRight, 0, 0, 260, 220},
    {"Down", DirDown, 0, 0, 220, 260},
    {"Left", DirLeft, 0, 0, 180, 220},
    {"RightWhileRunning", DirRight, 5, 0, 265, 220},
    {"UpWhileRunning", DirUp, 0, -7, 220, 173},
};

class StartTable : public PlayerFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTable, ShellStartsFortyPixelsAheadOfTheCentre) {
    const StartCase& c = GetParam();
    startLevel(Centre);
    GameState& s = state();
    s.PlayerDir = c.dir;
    s.PlayerX += c.tankDx;
    s.PlayerY += c.tankDy;
    form->run20();
    EXPECT_EQ(s.PShellX[1], c.x);
    EXPECT_EQ(s.PShellY[1], c.y);
    EXPECT_EQ(int(s.PShellDir[1]), int(c.dir));
}

INSTANTIATE_TEST_SUITE_P(Player, StartTable, ::testing::ValuesIn(StartCases),
                         [](const auto& testCase) { return testCase.param.name; });

// A shell's path: it flies one pixel per shell sub-step until its centre enters a wall cell.
struct PathCase {
    std::string name;
    std::uint8_t dir;
    std::vector<Cell> walls;
    int endX;
    int endY;
};

std::ostream& operator<<(std::ostream& out, const PathCase& c) {
    return out << c.name;
}

const PathCase PathCases[] = {
    {"RightEndsAt440", DirRight, {}, 440, 220},
    {"DownEndsAt440", DirDown, {}, 220, 440},
    {"LeftFliesOnToMinus40", DirLeft, {}, -40, 220},
    {"UpFliesOnToMinus40", DirUp, {}, 220, -40},
    {"RightEndsAtFirstPixelOfWall", DirRight, {{7, 10}}, 320, 220},
    {"LeftEndsAtFirstPixelOfWall", DirLeft, {{7, 4}}, 119, 220},
    {"UpEndsAtFirstPixelOfWall", DirUp, {{4, 7}}, 220, 119},
    {"DownEndsAtFirstPixelOfWall", DirDown, {{10, 7}}, 220, 320},
};

class PathTable : public PlayerFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathTable, ShellFliesToItsEnd) {
    const PathCase& c = GetParam();
    startLevel(Centre, {}, c.walls);
    GameState& s = state();
    s.PlayerDir = c.dir;
    form->run20();
    const int startX = s.PShellX[1];
    const int startY = s.PShellY[1];
    int steps = 0;
    std::vector<std::uint32_t> beforeLastStep;
    while (s.PShellActive[1] == 1 && steps < 1000) {
        form->run21();
        beforeLastStep = form->Canvas.pixelData();
        form->run17();
        ++steps;
        if (s.PShellActive[1] == 1 && steps == 1) {
            // In flight the shell shows as a white 2 by 2 dot up and left of its centre.
            const int x = formX(s.PShellX[1]);
            const int y = formY(s.PShellY[1]);
            EXPECT_EQ(pixel(x - 1, y - 1), clWhite);
            EXPECT_EQ(pixel(x, y), clWhite);
            EXPECT_EQ(pixel(x + 1, y), clBlack);
        }
    }
    EXPECT_EQ(s.PShellX[1], c.endX);
    EXPECT_EQ(s.PShellY[1], c.endY);
    EXPECT_EQ(steps, std::abs(c.endX - startX) + std::abs(c.endY - startY));
    // The last step neither draws the shell nor anything for a border cell; an inner wall's
    // square is redrawn as it already stood.
    EXPECT_TRUE(form->Canvas.pixelData() == beforeLastStep);
}

INSTANTIATE_TEST_SUITE_P(Player, PathTable, ::testing::ValuesIn(PathCases),
                         [](const auto& testCase) { return testCase.param.name; });

TEST_F(PlayerShells, BorderRingEndsAShellEvenWithoutItsWallCode) {
    startLevel(Centre);
    cell(7, 13) = CellEmpty;
    state().PlayerDir = DirRight;
    form->run20();
    int steps = 0;
    while (state().PShellActive[1] == 1 && steps < 1000) {
        shellSubSteps(1);
        ++steps;
    }
    EXPECT_EQ(state().PShellX[1], 440);
}

TEST_F(PlayerShells, ShellFiredAtAWallEndsAtOnceAndRedrawsTheWallSquare) {
    startLevel(Centre, {}, {{7, 8}});
    key(vk::Right); // the wall blocks: the tank only turns
    ASSERT_EQ(int(state().PlayerDir), int(DirRight));
    key(vk::Space);
    const int left = cellLeft(8);
    const int top = cellTop(7);
    // Damage the square and mark the cell's rim, which the square leaves out.
    form->Canvas.Pen.Color = clRed;
    form->Canvas.Brush.Color = clRed;
    form->Canvas.Rectangle(left + 1, top + 1, left + 20, top + 39);
    paint(left, top + 10, clGray);
    paint(left + 39, top + 10, clGray);
    paint(left + 10, top + 39, clGray);
    shellSubSteps(1);
    EXPECT_EQ(int(state().PShellActive[1]), 0);
    EXPECT_EQ(state().PShellX[1], 261);
    int notOlive = 0;
    for (int y = top + 1; y <= top + 38; ++y)
        for (int x = left + 1; x <= left + 38; ++x) notOlive += pixel(x, y) != clOlive;
    EXPECT_EQ(notOlive, 0);
    EXPECT_EQ(pixel(left, top + 10), clGray);
    EXPECT_EQ(pixel(left + 39, top + 10), clGray);
    EXPECT_EQ(pixel(left + 10, top + 39), clGray);
    EXPECT_EQ(form->Canvas.Pen.Color, clOlive);
    EXPECT_EQ(form->Canvas.Brush.Color, clOlive);
}

TEST_F(PlayerShells, EraseDrawsBlackOnlyOverShellsInFlight) {
    startLevel(Centre);
    GameState& s = state();
    s.PShellActive[1] = 1;
    s.PShellX[1] = 100;
    s.PShellY[1] = 100;
    s.PShellX[2] = 140;
    s.PShellY[2] = 100;
    for (int x : {109, 110, 149, 150})
        for (int y : {109, 110}) paint(x, y, clWhite);
    form->run21();
    for (int y : {109, 110}) {
        EXPECT_EQ(pixel(109, y), clBlack);
        EXPECT_EQ(pixel(110, y), clBlack);
        EXPECT_EQ(pixel(149, y), clWhite);
        EXPECT_EQ(pixel(150, y), clWhite);
    }
}

// The strike test by hand: one enemy far away holds code 11, the test writes that code into the
// shell's cell and paints the pixel two ahead of the shell.
class StrikeByHand : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        startLevel(Centre, {{12, 12}});
        state().EShellActive[1] = 1;
    }
    void placeShell(int slot, int x, int y, std::uint8_t dir) {
        GameState& s = state();
        s.PShellActive[slot] = 1;
        s.PShellX[slot] = x;
        s.PShellY[slot] = y;
        s.PShellDir[slot] = dir;
    }
    // A shell flying up from (220, 150): after its move it is in cell (5, 7) and reads the
    // canvas at field (220, 147).
    void shellBelowProbe(TColor colourAhead, std::uint8_t code = 11) {
        cell(5, 7) = code;
        placeShell(1, 220, 150, DirUp);
        paint(formX(220), formY(147), colourAhead);
    }
    bool struck() { return state().KillPending == 1; }
};

struct ColourCase {
    std::string name;
    TColor colour;
    bool strikes;
};

std::ostream& operator<<(std::ostream& out, const ColourCase& c) {
    return out << c.name;
}

const ColourCase ColourCases[] = {
    {"Black", clBlack, false},
    {"Olive", clOlive, false},
    {"Maroon", clMaroon, false},
    {"White", clWhite, false},
    {"Red", clRed, true},
    {"Gray", clGray, true},
    {"Aqua", clAqua, true},
    {"AlmostBlack", rgb(0, 0, 1), true},
    {"AlmostWhite", rgb(255, 255, 254), true},
};

class ColourTable : public StrikeByHand, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourTable, OnlyATankColourAheadStrikes) {
    const ColourCase& c = GetParam();
    shellBelowProbe(c.colour);
    shellSubSteps(1);
    EXPECT_EQ(struck(), c.strikes);
    EXPECT_EQ(int(state().PShellActive[1]), c.strikes ? 0 : 1);
    EXPECT_EQ(int(state().EnemyLives[1]), c.strikes ? 1 : 2);
    EXPECT_EQ(int(state().EShellActive[1]), c.strikes ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Player, ColourTable, ::testing::ValuesIn(ColourCases),
                         [](const auto& testCase) { return testCase.param.name; });

TEST_F(StrikeByHand, NoStrikeInACellWithoutAnEnemyCode) {
    shellBelowProbe(clRed, CellEmpty);
    shellSubSteps(1);
    EXPECT_FALSE(struck());
    shellBelowProbe(clRed, std::uint8_t(playerCode(state())));
    shellSubSteps(1);
    EXPECT_FALSE(struck());
}

TEST_F(StrikeByHand, BlackAheadFliesOnAndIsTestedAgain) {
    shellBelowProbe(clBlack);
    paint(formX(220), formY(146), clRed);
    shellSubSteps(1);
    EXPECT_FALSE(struck());
    shellSubSteps(1);
    EXPECT_TRUE(struck());
    EXPECT_EQ(state().PShellY[1], 148);
}

// Two shells one behind the other: the leader's fresh white dot lies two pixels ahead of the
// follower, over a tank colour.
TEST_F(StrikeByHand, AnotherShellsDotAheadDoesNotStrike) {
    cell(5, 7) = 11;
    paint(formX(220), formY(149), clRed);
    placeShell(1, 220, 150, DirUp); // leader: after its move it reads black at (220, 147)
    placeShell(2, 220, 152, DirUp); // follower: reads (220, 149), under the leader's dot
    form->run17();
    EXPECT_EQ(pixel(formX(220), formY(149)), clWhite);
    EXPECT_FALSE(struck());
    EXPECT_EQ(int(state().PShellActive[1]), 1);
    EXPECT_EQ(int(state().PShellActive[2]), 1);
}

TEST_F(StrikeByHand, WithoutTheLeaderTheFollowerStrikes) {
    cell(5, 7) = 11;
    paint(formX(220), formY(149), clRed);
    placeShell(2, 220, 152, DirUp);
    form->run17();
    EXPECT_TRUE(struck());
    EXPECT_EQ(int(state().PShellActive[2]), 0);
}

// Near the field's left and top edge (field x or y below 11) a shell never strikes.
struct EdgeCase {
    std::string name;
    int x; // before the move
    int y;
    std::uint8_t dir;
    Cell cell;
    int probeX; // canvas point two ahead after the move
    int probeY;
    bool strikes;
};

std::ostream& operator<<(std::ostream& out, const EdgeCase& c) {
    return out << c.name;
}

const EdgeCase EdgeCases[] = {
    {"LeftAtX11", 12, 220, DirLeft, {7, 2}, 19, 230, true},
    {"LeftAtX10", 11, 220, DirLeft, {7, 2}, 18, 230, false},
    {"UpAtY11", 220, 12, DirUp, {2, 7}, 230, 19, true},
    {"UpAtY10", 220, 11, DirUp, {2, 7}, 230, 18, false},
    {"RightAtX11", 10, 220, DirRight, {7, 2}, 23, 230, true},
    {"RightAtX10", 9, 220, DirRight, {7, 2}, 22, 230, false},
    {"DownAtY10", 220, 9, DirDown, {2, 7}, 230, 22, false},
    {"LeftOutsideTheField", -4, 220, DirLeft, {7, 2}, 3, 230, false},
    {"UpOutsideTheField", 220, -4, DirUp, {2, 7}, 230, 3, false},
};

class EdgeTable : public StrikeByHand, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeTable, StrikesOnlyClearOfTheTopLeftEdge) {
    const EdgeCase& c = GetParam();
    cell(c.cell.row, c.cell.col) = 11;
    placeShell(1, c.x, c.y, c.dir);
    paint(c.probeX, c.probeY, clRed);
    form->run17();
    EXPECT_EQ(struck(), c.strikes);
    EXPECT_EQ(int(state().PShellActive[1]), c.strikes ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Player, EdgeTable, ::testing::ValuesIn(EdgeCases),
                         [](const auto& testCase) { return testCase.param.name; });

struct LivesCase {
    std::string name;
    std::int8_t before;
    std::int8_t after;
};

std::ostream& operator<<(std::ostream& out, const LivesCase& c) {
    return out << c.name;
}

const LivesCase LivesCases[] = {
    {"OneLeavesZero", 1, 0},
    {"ThreeLeavesTwo", 3, 2},
    {"MinusOneTwentyEightWrapsTo127", -128, 127},
};

class LivesTable : public StrikeByHand, public ::testing::WithParamInterface<LivesCase> {};

TEST_P(LivesTable, StrikeTakesOneHitIn8Bits) {
    const LivesCase& c = GetParam();
    state().EnemyLives[1] = c.before;
    shellBelowProbe(clRed);
    shellSubSteps(1);
    ASSERT_TRUE(struck());
    EXPECT_EQ(int(state().EnemyLives[1]), int(c.after));
}

INSTANTIATE_TEST_SUITE_P(Player, LivesTable, ::testing::ValuesIn(LivesCases),
                         [](const auto& testCase) { return testCase.param.name; });

TEST_F(PlayerShells, StrikeHitsOnlyTheEnemyWhoseCodeHoldsTheCell) {
    startLevel(Centre, {{2, 12}, {12, 12}});
    GameState& s = state();
    s.EShellActive[1] = 1;
    s.EShellActive[2] = 1;
    cell(5, 7) = 12;
    s.PShellActive[3] = 1;
    s.PShellX[3] = 220;
    s.PShellY[3] = 150;
    s.PShellDir[3] = DirUp;
    paint(formX(220), formY(147), clRed);
    shellSubSteps(1);
    EXPECT_EQ(int(s.KillPending), 1);
    EXPECT_EQ(int(s.PShellActive[3]), 0);
    EXPECT_EQ(int(s.EnemyLives[1]), 2);
    EXPECT_EQ(int(s.EnemyLives[2]), 1);
    EXPECT_EQ(int(s.EShellActive[1]), 1);
    EXPECT_EQ(int(s.EShellActive[2]), 0);
}

// A strike on the enemy picture that set-up drew, with the sound on or off.
class StrikeOnPicture : public PlayerFixture, public ::testing::WithParamInterface<int> {};

TEST_P(StrikeOnPicture, ExplodesTakesAHitAndDropsTheEnemysShell) {
    const std::uint8_t soundOn = std::uint8_t(GetParam());
    // Enemy 1 two cells above the tank, with a wall beside it; enemy 2 far away.
    startLevel({8, 7}, {{6, 7}, {11, 12}}, {{6, 8}});
    markEnemies();
    GameState& s = state();
    s.SoundOn = soundOn;
    s.EShellActive[1] = 1;
    s.EShellActive[2] = 1;
    openSound(*form, "ARROW.WAV", false); // as a new game does
    ASSERT_TRUE(platform->errors.messages.empty());
    // The first centre inside the enemy's cell (row 6: y 160..199) with the picture ahead.
    int expectedY = 0;
    for (int y = 199; y >= 160 && expectedY == 0; --y)
        if (isTankColour(pixel(formX(220), formY(y - 2)))) expectedY = y;
    ASSERT_NE(expectedY, 0) << "set-up drew no enemy picture on the shell's line";
    const int framesBefore = platform->presenter.frames;
    const std::size_t logBefore = platform->sound.log.size();

    key(vk::Space);
    int steps = 0;
    while (s.KillPending == 0 && s.PShellActive[1] == 1 && steps < 100) {
        shellSubSteps(1);
        ++steps;
    }
    ASSERT_EQ(int(s.KillPending), 1);
    EXPECT_EQ(s.PShellY[1], expectedY);
    EXPECT_EQ(int(s.PShellActive[1]), 0);
    EXPECT_EQ(int(s.EnemyLives[1]), 1);
    EXPECT_EQ(int(s.EnemyLives[2]), 2);
    EXPECT_EQ(int(s.EShellActive[1]), 0);
    EXPECT_EQ(int(s.EShellActive[2]), 1);
    EXPECT_EQ(platform->presenter.frames - framesBefore, 28);
    const std::vector<std::string> played(platform->sound.log.begin() + std::ptrdiff_t(logBefore),
                                          platform->sound.log.end());
    if (soundOn == 1)
        EXPECT_EQ(played, std::vector<std::string>{"play ARROW.WAV"});
    else
        EXPECT_FALSE(anyPlay(played));
    // The explosion stays; the wall it covered is drawn again.
    EXPECT_EQ(pixel(formX(220), formY(expectedY)), clRed);
    EXPECT_EQ(pixel(formX(220) + 22, formY(expectedY) - 2), clOlive);
}

INSTANTIATE_TEST_SUITE_P(Player, StrikeOnPicture, ::testing::Values(1, 0),
                         [](const auto& testCase) {
                             return testCase.param == 1 ? std::string("SoundOn")
                                                        : std::string("SoundOff");
                         });

TEST_F(PlayerShells, EnemyRightInFrontIsStruckInTheFirstShellSubStep) {
    startLevel(Centre, {{6, 7}});
    markEnemies();
    // The shell starts at the enemy's centre (220, 180) and reads (220, 177) after one pixel.
    ASSERT_TRUE(isTankColour(pixel(formX(220), formY(177))));
    key(vk::Space);
    shellSubSteps(1);
    EXPECT_EQ(int(state().KillPending), 1);
    EXPECT_EQ(state().PShellY[1], 179);
}

// Under the timer: a shell fired in a running game flies two pixels per three sub-steps and ends
// at the border.
TEST_F(PlayerShells, ShellFliesUnderTheTimerToTheBorder) {
    startLevel(Centre);
    newGame();
    key(vk::Right);
    key(vk::Space);
    GameState& s = state();
    ASSERT_EQ(int(s.PShellActive[1]), 1);
    ticks(15);
    const int x = s.PShellX[1];
    EXPECT_EQ(x, 260 + 20);
    EXPECT_EQ(pixel(formX(x), formY(220)), clWhite);
    int ran = 0;
    while (s.PShellActive[1] == 1 && ran < 300) ran += ticks(1);
    EXPECT_EQ(int(s.PShellActive[1]), 0);
    EXPECT_EQ(s.PShellX[1], 440);
}

// Under the timer: five shells fly at once; a sixth press fires nothing while all five are in
// flight, and once one has ended the next press takes its slot.
TEST_F(PlayerShells, FiveShellsFlyAtOnceAndASixthWaitsForAFreeSlot) {
    startLevel(Centre);
    newGame();
    GameState& s = state();
    for (int shell = 1; shell <= PlayerShellSlots; ++shell) {
        key(vk::Space);
        ticks(6);
    }
    for (int slot = 1; slot <= PlayerShellSlots; ++slot) {
        ASSERT_EQ(int(s.PShellActive[slot]), 1) << "slot " << slot;
        EXPECT_EQ(s.PShellX[slot], 220) << "slot " << slot;
        if (slot > 1) {
            EXPECT_LT(s.PShellY[slot - 1], s.PShellY[slot]) << "fired in turn: slot " << slot;
        }
    }
    const auto heights = [&s] {
        std::vector<int> ys;
        for (int slot = 1; slot <= PlayerShellSlots; ++slot) ys.push_back(s.PShellY[slot]);
        return ys;
    };
    const std::vector<int> before = heights();
    key(vk::Space);
    EXPECT_EQ(heights(), before) << "a sixth press moves no shell back to the tank";
    ticks(3);
    for (int slot = 1; slot <= PlayerShellSlots; ++slot) {
        EXPECT_EQ(int(s.PShellActive[slot]), 1) << "slot " << slot;
        EXPECT_EQ(s.PShellY[slot], before[std::size_t(slot - 1)] - 4)
            << "every shell flies on: slot " << slot;
    }

    int ran = 0;
    while (s.PShellActive[1] == 1 && ran < 300) ran += ticks(1);
    ASSERT_EQ(int(s.PShellActive[1]), 0) << "the first shell never ended";
    EXPECT_EQ(int(s.PShellActive[2]), 1);
    key(vk::Space);
    EXPECT_EQ(int(s.PShellActive[1]), 1);
    EXPECT_EQ(s.PShellY[1], 180) << "the new shell starts ahead of the tank";
}

} // namespace
} // namespace zarvok::test
