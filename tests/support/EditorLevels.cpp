#include "support/EditorLevels.h"

namespace zarvok::test {

namespace {
// The field's top left corner on the editor's form.
constexpr int FieldLeft = 10;
constexpr int FieldTop = 10;
} // namespace

LevelRows levelWith(std::initializer_list<Put> cells) {
    LevelRows rows(FieldSize, std::string(FieldSize, '0'));
    for (const Put& put : cells) rows[std::size_t(put.row)][std::size_t(put.col)] = put.code;
    return rows;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

LevelsDocument documentOf(const std::vector<LevelRows>& levels) {
    return LevelsDocument::fromBytes(bytesOf(levelFileText(Settings{}, levels)));
}

LevelRows rowsOf(const LevelsDocument& document, int level) {
    const auto rows = document.rows(level);
    return {rows.begin(), rows.end()};
}

int cellMiddleX(int col) {
    return FieldLeft + col * CellSize + CellSize / 2;
}

int cellMiddleY(int row) {
    return FieldTop + row * CellSize + CellSize / 2;
}

} // namespace zarvok::test
