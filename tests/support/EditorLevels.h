#pragma once
// Levels for the level editor's tests, cell by cell as the editor counts them (rows and columns
// 0..10, row 0 at the top), the documents of levels files made of them, and where the editor's
// window shows a cell.
#include "levels/LevelsDocument.h"
#include "support/GameFixture.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zarvok::test {

// A cell of a level and the character it holds.
struct Put {
    int row;
    int col;
    char code;
};

// A level of empty cells but for the cells put.
LevelRows levelWith(std::initializer_list<Put> cells);

std::vector<std::uint8_t> bytesOf(const std::string& text);

// The document of a levels file with the default settings and these levels (levelFileText).
LevelsDocument documentOf(const std::vector<LevelRows>& levels);

LevelRows rowsOf(const LevelsDocument& document, int level);

// The middle of a cell of the field on the editor's form (EditorForm.h), in picture pixels.
int cellMiddleX(int col);
int cellMiddleY(int row);

// Mouse buttons as the toolkit numbers them.
inline constexpr int LeftButton = 0;
inline constexpr int RightButton = 1;

} // namespace zarvok::test
