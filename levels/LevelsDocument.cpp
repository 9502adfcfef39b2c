#include "levels/LevelsDocument.h"

#include <algorithm>
#include <stdexcept>

namespace zarvok {

namespace {

constexpr std::uint8_t CtrlZ = 26;
const std::string EmptyRow(RowsPerLevel, '0');

// What the game reads of a line's bytes: its lone CRs dropped.
std::string readText(const std::string& raw) {
    std::string text;
    std::copy_if(raw.begin(), raw.end(), std::back_inserter(text),
                 [](char c) { return c != '\r'; });
    return text;
}

int firstRowLine(int level, int row) {
    return FirstLevelLine + LinesPerLevel * (level - 1) + row;
}

// The level has no upper limit here, so cell() can answer '0' for an absent level; setCell() adds
// checkLevel() to refuse one.
void checkCell(int level, int row, int col) {
    if (level < 1 || row < 0 || row >= FieldSize || col < 0 || col >= FieldSize)
        throw std::out_of_range("no such cell");
}

} // namespace

int settingLine(Setting setting) {
    return 2 * (int(setting) + 1);
}

// Lines end as the game's reader ends them (TextFileReader): at LF or CR LF; a lone CR stays in
// the line's bytes; byte 26 ends what is read.
LevelsDocument LevelsDocument::fromBytes(const std::vector<std::uint8_t>& bytes) {
    LevelsDocument document;
    const auto end = std::find(bytes.begin(), bytes.end(), CtrlZ);
    document.tail_.assign(end, bytes.end());
    Line line;
    // Tells a last line without an end from no line at all: "a\n" gives one line, "a\nb" two, the
    // second with an empty ending.
    bool open = false;
    for (auto at = bytes.begin(); at != end; ++at) {
        open = true;
        if (*at == '\n') {
            line.ending = "\n";
        } else if (*at == '\r' && at + 1 != end && at[1] == '\n') {
            line.ending = "\r\n";
            ++at;
        } else {
            line.raw.push_back(char(*at));
            continue;
        }
        document.lines_.push_back(std::move(line));
        line = Line{};
        open = false;
    }
    if (open) document.lines_.push_back(std::move(line));
    if (!document.lines_.empty() && !document.lines_.front().ending.empty())
        document.newline_ = document.lines_.front().ending;
    return document;
}

std::vector<std::uint8_t> LevelsDocument::bytes() const {
    std::vector<std::uint8_t> out;
    for (const Line& line : lines_) {
        out.insert(out.end(), line.raw.begin(), line.raw.end());
        out.insert(out.end(), line.ending.begin(), line.ending.end());
    }
    out.insert(out.end(), tail_.begin(), tail_.end());
    return out;
}

std::string LevelsDocument::lineText(int number) const {
    if (number < 1 || number > lineCount()) return "";
    return readText(lines_[std::size_t(number - 1)].raw);
}

// A line added after a last line without an end gives that line the file's end first.
void LevelsDocument::endLastLine() {
    if (!lines_.empty() && lines_.back().ending.empty()) lines_.back().ending = newline_;
}

void LevelsDocument::setLine(int number, const std::string& text) {
    if (number < 1) throw std::out_of_range("no such line");
    if (number > lineCount()) {
        endLastLine();
        while (lineCount() < number) lines_.push_back(Line{"", newline_});
    }
    lines_[std::size_t(number - 1)].raw = text;
}

void LevelsDocument::setSetting(Setting setting, const std::string& text) {
    setLine(settingLine(setting), text);
}

int LevelsDocument::levelsPresent() const {
    if (lineCount() < FirstLevelLine) return 0;
    return (lineCount() - FirstLevelLine) / LinesPerLevel + 1;
}

char LevelsDocument::cell(int level, int row, int col) const {
    checkCell(level, row, col);
    const std::string text = lineText(firstRowLine(level, row));
    return std::size_t(col) < text.size() ? text[std::size_t(col)] : '0';
}

void LevelsDocument::setCell(int level, int row, int col, char code) {
    checkCell(level, row, col);
    checkLevel(level);
    // A level cut off before this row still counts as present; setLine() then adds the lines up to
    // the row.
    const int number = firstRowLine(level, row);
    std::string text = lineText(number);
    // With the row "12" and column 4 the text grows to "12000" before its last character is
    // replaced.
    if (text.size() <= std::size_t(col)) text.resize(std::size_t(col) + 1, '0');
    text[std::size_t(col)] = code;
    setLine(number, text);
}

std::array<std::string, RowsPerLevel> LevelsDocument::rows(int level) const {
    std::array<std::string, RowsPerLevel> rows;
    for (int row = 0; row < RowsPerLevel; ++row)
        rows[std::size_t(row)] = lineText(firstRowLine(level, row));
    return rows;
}

void LevelsDocument::insertLines(int atLine, const std::vector<Line>& lines) {
    // The line before the target already reads as empty, so writing that back only pads the file
    // until the insert position exists.
    if (atLine > lineCount() + 1) setLine(atLine - 1, lineText(atLine - 1));
    if (atLine == lineCount() + 1) endLastLine();
    lines_.insert(lines_.begin() + (atLine - 1), lines.begin(), lines.end());
}

void LevelsDocument::addLevel() {
    const int level = levelsPresent() + 1;
    std::vector<Line> block(RowsPerLevel, Line{EmptyRow, newline_});
    block.push_back(Line{"End of level " + std::to_string(level), newline_});
    // The levels start after the free lines 13 to 14 (a file shorter than that gets them).
    insertLines(std::max(firstRowLine(level, 0), lineCount() + 1), block);
}

void LevelsDocument::checkLevel(int level) const {
    if (level < 1 || level > levelsPresent()) throw std::out_of_range("no such level");
}

// A copy of a level's lines, made whole: 12 lines, each with its end.
std::vector<LevelsDocument::Line> LevelsDocument::levelBlock(int level) const {
    checkLevel(level);
    const int first = firstRowLine(level, 0);
    const int last = std::min(first + LinesPerLevel - 1, lineCount());
    std::vector<Line> block(lines_.begin() + (first - 1), lines_.begin() + last);
    for (Line& line : block) {
        if (line.ending.empty()) line.ending = newline_;
    }
    block.resize(LinesPerLevel, Line{"", newline_});
    return block;
}

// The copy goes in at the level's own first line and pushes the original down. The copy is the
// padded one, so a last level that was cut short stays last and disturbs no level's position.
void LevelsDocument::duplicateLevel(int level) {
    insertLines(firstRowLine(level, 0), levelBlock(level));
}

void LevelsDocument::deleteLevel(int level) {
    checkLevel(level);
    const int first = firstRowLine(level, 0);
    const int last = std::min(first + LinesPerLevel - 1, lineCount());
    lines_.erase(lines_.begin() + (first - 1), lines_.begin() + last);
}

void LevelsDocument::moveLevel(int from, int to) {
    // Both numbers are checked before anything is removed, so a refused move leaves the document
    // as it was.
    checkLevel(to);
    if (from == to) return;
    const std::vector<Line> block = levelBlock(from);
    deleteLevel(from);
    // The target needs no adjustment after the removal: moving level 1 to 3 shifts the old 2 and 3
    // to 1 and 2, and place 3 follows them.
    insertLines(firstRowLine(to, 0), block);
}

// The result has 14 + 12 + 1 = 27 lines. Byte 26 and what follows it are not carried over.
LevelsDocument LevelsDocument::withOnlyLevel(int level) const {
    LevelsDocument only;
    only.newline_ = newline_;
    for (int number = 1; number < FirstLevelLine; ++number) {
        Line line = number <= lineCount() ? lines_[std::size_t(number - 1)] : Line{"", newline_};
        if (line.ending.empty()) line.ending = newline_;
        only.lines_.push_back(line);
    }
    const std::vector<Line> block = levelBlock(level);
    only.lines_.insert(only.lines_.end(), block.begin(), block.end());
    // The game counts a level only when a line follows its free line.
    only.lines_.push_back(Line{"", newline_});
    return only;
}

} // namespace zarvok
