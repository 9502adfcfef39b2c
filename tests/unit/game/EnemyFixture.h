#pragma once
// A level with hand-placed tanks for the enemy tests: the program is started on one level and
// the tests drive the enemy routines directly, with the random source scripted.
#include "support/GameFixture.h"
#include "support/MapConsistency.h"

#include <initializer_list>
#include <vector>

namespace zarvok::test {

class EnemyFixture : public GameFixture {
  protected:
    // Starts the program (start-up and first paint) on one level with these tanks and walls.
    // No game runs; the map holds only walls; enemy fire is switched off (threshold 2) and the
    // count of random draws starts from 0.
    void startLevel(Cell player, const std::vector<Cell>& enemies,
                    const std::vector<Cell>& walls = {}, const Settings& settings = {}) {
        writeLevels({makeLevel(player, enemies, walls)}, settings);
        start();
        state().FireThreshold = 2.0;
        platform->random.draws = 0;
    }

    // Puts enemy k's top-left corner on a cell, moved by (dx, dy) pixels, facing dir.
    void placeEnemy(int k, Cell at, std::uint8_t dir, int dx = 0, int dy = 0) {
        state().EnemyX[k] = fieldOf(at.col) + dx;
        state().EnemyY[k] = fieldOf(at.row) + dy;
        state().EnemyDir[k] = dir;
    }

    // The field coordinate of a cell's top-left corner along one axis.
    static int fieldOf(int cellIndex) { return (cellIndex - 2) * 40; }
    // The field coordinate of a cell's centre along one axis.
    static int centreOf(int cellIndex) { return fieldOf(cellIndex) + 20; }

    // The next random numbers the game draws.
    void script(std::initializer_list<double> values) {
        platform->random.script.insert(platform->random.script.end(), values);
    }
    void scriptRepeated(double value, int count) {
        platform->random.script.insert(platform->random.script.end(), std::size_t(count), value);
    }

    // Marks every tank's cells as a running game has them: the enemies (with a purge), then the
    // player.
    void markAllTanks() {
        state().Blocked = 1;
        form->run06();
        form->run11();
    }

    // Whether the canvas shows the picture with its top-left corner at a form point.
    bool showsPicture(int formLeft, int formTop, const TBitmap& bitmap) const {
        const Picture& picture = bitmap.picture();
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (pixel(formLeft + x, formTop + y) !=
                    picture.pixels[std::size_t(y * picture.width + x)])
                    return false;
        return true;
    }

    // Paints the whole field black, as the panel routine leaves it.
    void clearField() {
        form->Canvas.Pen.Color = clBlack;
        form->Canvas.Brush.Color = clBlack;
        form->Canvas.Rectangle(formX(0), formY(0), formX(440), formY(440));
    }
};

} // namespace zarvok::test
