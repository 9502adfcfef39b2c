// The level editor in the real window painted by dragging: the left button held down across a
// row of cells lays a line of walls with no gap, however few of the pointer's moves the window
// reports, and Ctrl+S saves it.
#include "E2eHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace e2e {
namespace {

const std::string LevelsFileName = "ZARVOK!.TXT";
const std::string EditorCaption = "Zarvok!  level editor - " + LevelsFileName;
constexpr int PictureWidth = 626;
constexpr int PictureHeight = 489;
constexpr std::uint32_t Olive = rgb(128, 128, 0);
constexpr auto Timeout = 15s;

// The editor draws the field's 40-pixel cells from (10, 10) on, a wall as an olive square inside
// the cell's grid line.
constexpr int FieldOrigin = 10;
constexpr int CellSize = 40;
constexpr int StrokeRow = 3;
constexpr int StrokeFirstCol = 1;
constexpr int StrokeLastCol = 8;

int cellMiddleX(int col) {
    return FieldOrigin + col * CellSize + CellSize / 2;
}

int cellMiddleY(int row) {
    return FieldOrigin + row * CellSize + CellSize / 2;
}

bool showsWall(const Snapshot& shot, int row, int col) {
    const int left = FieldOrigin + col * CellSize;
    const int top = FieldOrigin + row * CellSize;
    for (int y = top + 1; y < top + CellSize - 1; ++y)
        for (int x = left + 1; x < left + CellSize - 1; ++x)
            if (shot.at(x, y) != Olive) return false;
    return true;
}

bool showsTheStroke(const Snapshot& shot) {
    if (shot.width != PictureWidth || shot.height != PictureHeight) return false;
    for (int col = StrokeFirstCol; col <= StrokeLastCol; ++col)
        if (!showsWall(shot, StrokeRow, col)) return false;
    return true;
}

// One level: an enemy in the top left corner, the player at the bottom.
std::string levelsFile(bool withStroke) {
    std::string text = "Timer interval\n15\nFire threshold\n1.5\nBonus\n100\nEnemy hits\n2\n"
                       "Lives\n3\nReserved\n0\nLevels follow\nLevel 1\n";
    for (int row = 0; row < 11; ++row) {
        std::string cells(11, '0');
        if (row == 0) cells[0] = '3';
        if (row == 10) cells[5] = '2';
        if (withStroke && row == StrokeRow)
            for (int col = StrokeFirstCol; col <= StrokeLastCol; ++col)
                cells[std::size_t(col)] = '1';
        text += cells + "\n";
    }
    return text + "End\n";
}

TEST(EditorDragTest, ALeftDragLaysAWallInEveryCellItCrossesAndIsSaved) {
    TempDir dir;
    for (const auto& entry : std::filesystem::directory_iterator(ZARVOK_GAME_DIR)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "zarvok" && name != LevelsFileName)
            std::filesystem::copy_file(entry.path(), dir.path() / name);
    }
    const std::filesystem::path levels = dir.path() / LevelsFileName;
    std::ofstream(levels, std::ios::binary) << levelsFile(false);
    XvfbServer xvfb;
    XClient x(xvfb.display());
    ChildProcess::Options options;
    options.argv = {ZARVOK_BINARY, "--edit", LevelsFileName};
    options.workingDirectory = dir.path();
    options.setEnv = {{"DISPLAY", xvfb.display()}, {"SDL_AUDIODRIVER", "dummy"}};
    options.stderrFile = dir.path() / "edit.err";
    ChildProcess editor(options);
    const auto stderrText = [&] { return readFile(dir.path() / "edit.err"); };

    const std::optional<XClient::WindowId> window = x.findWindow(EditorCaption, Timeout);
    ASSERT_TRUE(window) << "no editor window; stderr:\n" << stderrText();
    const std::string id = std::to_string(*window);
    ASSERT_TRUE(pollUntil([&] { return x.grab(*window).width == PictureWidth; }, Timeout));

    // Pressed in the first cell, moved in long jumps that pass cells over, let go in the last.
    const std::string y = std::to_string(cellMiddleY(StrokeRow));
    ASSERT_TRUE(xdotool(xvfb.display(),
                        {"mousemove", "--window", id, std::to_string(cellMiddleX(StrokeFirstCol)),
                         y, "mousedown", "1", "mousemove", "--window", id,
                         std::to_string(cellMiddleX(4)), y, "mousemove", "--window", id,
                         std::to_string(cellMiddleX(StrokeLastCol)), y, "mouseup", "1"}));
    EXPECT_TRUE(pollUntil([&] { return showsTheStroke(x.grab(*window)); }, Timeout))
        << "the window does not show the stroke; stderr:\n"
        << stderrText();

    ASSERT_TRUE(xdotool(xvfb.display(), {"windowfocus", "--sync", id}));
    ASSERT_TRUE(xdotool(xvfb.display(), {"key", "ctrl+s"}));
    EXPECT_TRUE(pollUntil([&] { return readFile(levels) == levelsFile(true); }, Timeout))
        << "the file reads:\n"
        << readFile(levels);
    ASSERT_TRUE(xdotool(xvfb.display(), {"key", "Escape"}));
    EXPECT_EQ(editor.waitExit(Timeout), 0) << stderrText();
}

} // namespace
} // namespace e2e
