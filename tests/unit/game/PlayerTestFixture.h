#pragma once
// A small level with the player's tank, set up and painted, and helpers that drive the player's
// methods directly as the timer's sub-steps do (so enemies never move).
#include "support/GameFixture.h"

#include <utility>
#include <vector>

namespace zarvok::test {

class PlayerFixture : public GameFixture {
  protected:
    // Sets up a one-level file and starts the game's window with its opening.
    void startLevel(Cell player, const std::vector<Cell>& enemies = {},
                    const std::vector<Cell>& walls = {}, const Settings& settings = {}) {
        writeLevels({makeLevel(player, enemies, walls)}, settings);
        start();
    }
    // Writes every enemy's code into the cell it stands in, as the enemies' marking would.
    void markEnemies() {
        GameState& s = state();
        for (int k = 1; k <= s.EnemyCount; ++k)
            cell(tankCell(s.EnemyY[k]), tankCell(s.EnemyX[k])) = std::uint8_t(10 + k);
    }
    // The player's part of a move sub-step: one pixel, then the marking.
    void moveSubSteps(int count) {
        for (int step = 0; step < count; ++step) {
            form->run09();
            form->run11();
        }
    }
    // The player's part of a shell sub-step: erase, then advance and test.
    void shellSubSteps(int count) {
        for (int step = 0; step < count; ++step) {
            form->run21();
            form->run17();
        }
    }
    // Every cell of the play area holding code, as (row, column) pairs in reading order.
    std::vector<std::pair<int, int>> cellsHolding(int code) {
        std::vector<std::pair<int, int>> found;
        for (const Cell c : cellsWith(code)) found.emplace_back(c.row, c.col);
        return found;
    }
    // The canvas position of a field cell's top-left corner.
    static int cellLeft(int col) { return formX((col - 2) * 40); }
    static int cellTop(int row) { return formY((row - 2) * 40); }
    void paint(int x, int y, TColor colour) {
        form->Canvas.Pen.Color = colour;
        form->Canvas.Brush.Color = colour;
        form->Canvas.Rectangle(x, y, x + 1, y + 1);
    }
};

} // namespace zarvok::test
