#include "levels/LevelsShareCode.h"

#include "core/files/DecimalText.h"
#include "core/files/ShareBits.h"
#include "core/files/ShareCode.h"
#include "levels/NumberConversion.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace zarvok {

namespace {

constexpr int FieldCells = RowsPerLevel * RowsPerLevel;
constexpr int MirroredColumns = RowsPerLevel / 2 + 1; // the left half and the middle column
constexpr int TickIntervalBits = 5;
constexpr std::uint32_t MaxCellCode = 9; // the digits; any other character reads as 0
constexpr std::uint32_t MaxSmallSetting = 255;

// The fire threshold travels as the text of its shortest decimal, four bits a character.
constexpr std::string_view NumberCharacters = "0123456789.e-";
constexpr std::uint32_t NumberTextEnd = 15;
constexpr std::size_t MaxNumberText = 32;

// How a level's cells are packed; the encoder takes whichever is shortest.
enum class Packing : std::uint32_t {
    TwoBits,        // 2 bits a cell: levels of codes 0 to 3 only
    ShortCodes,     // a prefix code: empty 1 bit, wall 2, enemy start 3, player start 4
    DecimalTriples, // three cells in 10 bits: any digits
    EmptyRuns,      // the filled cells only, each after the number of empty cells before it
};
constexpr int PackingBits = 2;
constexpr std::array<Packing, 4> Packings{Packing::TwoBits, Packing::ShortCodes,
                                          Packing::DecimalTriples, Packing::EmptyRuns};

// The order of the prefix codes: the i-th code is i one bits and a zero; past the list, as many
// one bits as the list is long and 3 bits for the digits 4 to 9.
constexpr std::array<std::uint8_t, 4> CellRanks{CellEmpty, CellWall, CellEnemyStart,
                                                CellPlayerStart};
constexpr std::array<std::uint8_t, 3> FilledCellRanks{CellWall, CellEnemyStart, CellPlayerStart};
constexpr std::uint8_t FirstRareCode = 4;
constexpr int RareCodeBits = 3;

using CellList = std::vector<std::uint8_t>;

// --- What the game reads ----------------------------------------------------------------------

LevelCells cellsOf(const LevelLines& rows) {
    LevelCells cells{};
    for (std::size_t row = 0; row < cells.size(); ++row)
        for (std::size_t col = 0; col < cells[row].size(); ++col)
            cells[row][col] = cellCode(rows[row].text, col);
    return cells;
}

LevelCells levelOf(const std::vector<std::uint8_t>& file, std::int32_t level) {
    LevelsFileLines lines(file);
    return cellsOf(readLevelRows(lines, level));
}

// The same double to the bit (0 and -0 differ); memcmp, as the page's library has no bit_cast.
bool sameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// --- Numbers as text --------------------------------------------------------------------------

// The shortest text the game's conversion reads back as exactly this threshold, in the
// characters a code has room for; none when there is no such text.
std::optional<std::string> thresholdText(double value) {
    std::string text = std::isinf(value) ? (value > 0 ? "1e999" : "-1e999") : shortestText(value);
    std::erase(text, '+');
    if (text.starts_with("0.")) text.erase(0, 1);
    if (text.starts_with("-0.")) text.erase(1, 1);
    if (text.size() > MaxNumberText ||
        text.find_first_not_of(NumberCharacters) != std::string::npos)
        return std::nullopt;
    if (!sameDouble(convertRealNumber(text), value)) return std::nullopt;
    return text;
}

void writeNumberText(ShareBitWriter& out, const std::string& text) {
    for (char c : text) out.write(std::uint32_t(NumberCharacters.find(c)), 4);
    out.write(NumberTextEnd, 4);
}

std::optional<std::string> readNumberText(ShareBitReader& in) {
    std::string text;
    for (std::uint32_t c = in.read(4); c != NumberTextEnd; c = in.read(4)) {
        if (c >= NumberCharacters.size() || text.size() == MaxNumberText || in.failed())
            return std::nullopt;
        text += NumberCharacters[c];
    }
    return text;
}

// --- Cells ------------------------------------------------------------------------------------

bool isMirrored(const LevelCells& cells) {
    for (const auto& row : cells)
        for (std::size_t col = 0; col < row.size() / 2; ++col)
            if (row[col] != row[row.size() - 1 - col]) return false;
    return true;
}

// The cells a code writes, in reading order: every cell, or of a mirrored level the left half and
// the middle column of each row.
CellList listedCells(const LevelCells& cells, bool mirrored) {
    const std::size_t columns = mirrored ? MirroredColumns : RowsPerLevel;
    CellList listed;
    for (const auto& row : cells) listed.insert(listed.end(), row.begin(), row.begin() + columns);
    return listed;
}

LevelCells cellsFromList(const CellList& listed, bool mirrored) {
    const std::size_t columns = mirrored ? MirroredColumns : RowsPerLevel;
    LevelCells cells{};
    for (std::size_t row = 0; row < cells.size(); ++row)
        for (std::size_t col = 0; col < columns; ++col) {
            cells[row][col] = listed[row * columns + col];
            if (mirrored) cells[row][RowsPerLevel - 1 - col] = cells[row][col];
        }
    return cells;
}

template <std::size_t N>
void writeRanked(ShareBitWriter& out, std::uint8_t code, const std::array<std::uint8_t, N>& ranks) {
    for (std::size_t rank = 0; rank < N; ++rank) {
        if (ranks[rank] == code) return out.write(0, 1);
        out.write(1, 1);
    }
    out.write(std::uint32_t(code - FirstRareCode), RareCodeBits);
}

// A cell's code, or none when the bits spell no digit.
template <std::size_t N>
std::optional<std::uint8_t> readRanked(ShareBitReader& in,
                                       const std::array<std::uint8_t, N>& ranks) {
    for (std::size_t rank = 0; rank < N; ++rank)
        if (in.read(1) == 0) return ranks[rank];
    const std::uint32_t code = in.read(RareCodeBits) + FirstRareCode;
    if (code > MaxCellCode) return std::nullopt;
    return std::uint8_t(code);
}

bool packs(Packing packing, const CellList& cells) {
    if (packing != Packing::TwoBits) return true;
    for (std::uint8_t code : cells)
        if (code > CellEnemyStart) return false;
    return true;
}

void writeTriples(ShareBitWriter& out, const CellList& cells) {
    for (std::size_t at = 0; at < cells.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, cells.size() - at);
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i) value = value * 10 + cells[at + i];
        out.write(value, int(count) * 3 + 1); // 4, 7 or 10 bits
    }
}

bool readTriples(ShareBitReader& in, CellList& cells) {
    for (std::size_t at = 0; at < cells.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, cells.size() - at);
        std::uint32_t value = in.read(int(count) * 3 + 1);
        if (value >= (count == 3 ? 1000u : count == 2 ? 100u : 10u)) return false;
        for (std::size_t i = count; i-- > 0; value /= 10) cells[at + i] = std::uint8_t(value % 10);
    }
    return true;
}

void writeRuns(ShareBitWriter& out, const CellList& cells) {
    out.writeNumber(std::uint32_t(cells.size() -
                                  std::size_t(std::count(cells.begin(), cells.end(), CellEmpty))));
    std::uint32_t empties = 0;
    for (std::uint8_t code : cells) {
        if (code == CellEmpty) {
            ++empties;
            continue;
        }
        out.writeNumber(empties);
        writeRanked(out, code, FilledCellRanks);
        empties = 0;
    }
}

bool readRuns(ShareBitReader& in, CellList& cells) {
    const std::uint32_t filled = in.readNumber();
    if (filled > cells.size()) return false;
    std::uint64_t at = 0;
    for (std::uint32_t i = 0; i < filled; ++i) {
        at += in.readNumber();
        const std::optional<std::uint8_t> code = readRanked(in, FilledCellRanks);
        if (at >= cells.size() || !code) return false;
        cells[std::size_t(at++)] = *code;
    }
    return true;
}

void writeCells(ShareBitWriter& out, Packing packing, const CellList& cells) {
    switch (packing) {
    case Packing::TwoBits:
        for (std::uint8_t code : cells) out.write(code, 2);
        break;
    case Packing::ShortCodes:
        for (std::uint8_t code : cells) writeRanked(out, code, CellRanks);
        break;
    case Packing::DecimalTriples: writeTriples(out, cells); break;
    case Packing::EmptyRuns: writeRuns(out, cells); break;
    }
}

bool readCells(ShareBitReader& in, Packing packing, CellList& cells) {
    switch (packing) {
    case Packing::TwoBits:
        for (std::uint8_t& code : cells) code = std::uint8_t(in.read(2));
        return true;
    case Packing::ShortCodes:
        for (std::uint8_t& code : cells) {
            const std::optional<std::uint8_t> read = readRanked(in, CellRanks);
            if (!read) return false;
            code = *read;
        }
        return true;
    case Packing::DecimalTriples: return readTriples(in, cells);
    case Packing::EmptyRuns: return readRuns(in, cells);
    }
    return false;
}

void writeLevel(ShareBitWriter& out, const LevelCells& level) {
    const bool mirrored = isMirrored(level);
    const CellList cells = listedCells(level, mirrored);
    Packing best = Packing::DecimalTriples;
    std::size_t bestBits = SIZE_MAX;
    for (Packing packing : Packings) {
        if (!packs(packing, cells)) continue;
        ShareBitWriter trial;
        writeCells(trial, packing, cells);
        if (trial.bitCount() < bestBits) best = packing, bestBits = trial.bitCount();
    }
    out.write(mirrored ? 1 : 0, 1);
    out.write(std::uint32_t(best), PackingBits);
    writeCells(out, best, cells);
}

std::optional<LevelCells> readLevel(ShareBitReader& in) {
    const bool mirrored = in.read(1) == 1;
    const auto packing = Packing(in.read(PackingBits));
    CellList cells(std::size_t(mirrored ? RowsPerLevel * MirroredColumns : FieldCells), CellEmpty);
    if (!readCells(in, packing, cells) || in.failed()) return std::nullopt;
    return cellsFromList(cells, mirrored);
}

// --- The payload ------------------------------------------------------------------------------

std::optional<std::vector<std::uint8_t>> packLevels(const SharedLevels& shared) {
    const std::optional<std::string> threshold = thresholdText(shared.settings.fireThreshold);
    if (!threshold) return std::nullopt;
    ShareBitWriter out;
    out.writeNumber(std::uint32_t(shared.levelCount));
    out.write(std::uint32_t(shared.settings.tickInterval), TickIntervalBits);
    writeNumberText(out, *threshold);
    out.writeNumber(std::uint32_t(shared.settings.killBonus));
    out.writeNumber(shared.settings.enemyHitPoints);
    out.writeNumber(shared.settings.playerLives);
    for (const LevelCells& level : shared.levels) writeLevel(out, level);
    return out.bytes();
}

bool readSettings(ShareBitReader& in, SettingValues& settings) {
    const std::uint32_t tick = in.read(TickIntervalBits);
    const std::optional<std::string> threshold = readNumberText(in);
    settings.killBonus = std::int32_t(in.readNumber());
    const std::uint32_t hitPoints = in.readNumber();
    const std::uint32_t lives = in.readNumber();
    if (tick > std::uint32_t(MaxTickInterval) || !threshold || hitPoints > MaxSmallSetting ||
        lives > MaxSmallSetting)
        return false;
    settings.tickInterval = std::int32_t(tick);
    settings.tickIntervalAccepted = tick != 0;
    settings.fireThreshold = convertRealNumber(*threshold);
    settings.enemyHitPoints = std::uint8_t(hitPoints);
    settings.playerLives = std::uint8_t(lives);
    return thresholdText(settings.fireThreshold).has_value();
}

std::optional<SharedLevels> unpackLevels(const std::vector<std::uint8_t>& payload) {
    ShareBitReader in(payload);
    SharedLevels shared;
    const std::uint32_t count = in.readNumber();
    if (count > std::uint32_t(MaxSharedLevels) || !readSettings(in, shared.settings))
        return std::nullopt;
    shared.levelCount = std::int32_t(count);
    for (std::uint32_t level = 0; level < std::max(count, 1u); ++level) {
        std::optional<LevelCells> cells = readLevel(in);
        if (!cells) return std::nullopt;
        shared.levels.push_back(*cells);
    }
    if (!in.endsCleanly()) return std::nullopt;
    return shared;
}

// --- The levels file --------------------------------------------------------------------------

std::string rowText(const std::array<std::uint8_t, RowsPerLevel>& row) {
    std::string text;
    for (std::uint8_t code : row) text += char('0' + code);
    return text;
}

// A levels file of the shared levels: the settings block, each level's label line and rows, and
// as many lines as the game needs to count the levels as the code does: it counts N levels in a
// file of 11 N + 16 to 11 N + 26 lines. So a file of one level gets two free lines after it, and
// a file of more than 12 levels ends inside its last levels, whose rows there are empty, as they
// were in the file shared.
std::vector<std::uint8_t> levelsFileOf(const SharedLevels& shared) {
    const SettingValues& s = shared.settings;
    std::string text = settingsBlockText(
        {std::to_string(s.tickInterval), thresholdText(s.fireThreshold).value_or("0"),
         std::to_string(s.killBonus), std::to_string(s.enemyHitPoints),
         std::to_string(s.playerLives), "0"});
    std::vector<std::string> lines;
    for (std::size_t level = 0; level < shared.levels.size(); ++level) {
        lines.push_back("Level " + std::to_string(level + 1));
        for (const auto& row : shared.levels[level]) lines.push_back(rowText(row));
    }
    // The settings block's lines, the levels' and one free line, as many as the count needs.
    const std::size_t count = std::size_t(shared.levelCount);
    const std::size_t settingsLines = SettingsLines - 1;
    const std::size_t fileLines =
        std::clamp(settingsLines + lines.size() + 1, std::size_t(FirstLevelLine) + 1 + 11 * count,
                   std::size_t(FirstLevelLine) + 11 * (count + 1));
    lines.resize(fileLines - settingsLines);
    for (const std::string& line : lines) text += line + "\n";
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

} // namespace

bool SharedLevels::operator==(const SharedLevels& other) const {
    const SettingValues& a = settings;
    const SettingValues& b = other.settings;
    return a.tickInterval == b.tickInterval && a.tickIntervalAccepted == b.tickIntervalAccepted &&
           sameDouble(a.fireThreshold, b.fireThreshold) && a.killBonus == b.killBonus &&
           a.enemyHitPoints == b.enemyHitPoints && a.playerLives == b.playerLives &&
           levelCount == other.levelCount && levels == other.levels;
}

SharedLevels sharedLevelsOf(const std::vector<std::uint8_t>& file, std::int32_t level) {
    SharedLevels shared;
    LevelsFileLines lines(file);
    shared.settings = convertSettings(readSettingsBlock(lines));
    if (!shared.settings.tickIntervalAccepted) shared.settings.tickInterval = 0;
    const std::int32_t count = countLevels(lines);
    shared.levelCount = level == AllLevels ? count : 1;
    if (level != AllLevels) {
        shared.levels.push_back(levelOf(file, level));
        return shared;
    }
    for (std::int32_t each = 1; each <= std::min(std::max(count, 1), MaxSharedLevels + 1); ++each)
        shared.levels.push_back(levelOf(file, each));
    return shared;
}

std::int32_t levelsToShare(const std::vector<std::uint8_t>& file) {
    LevelsFileLines lines(file);
    readSettingsBlock(lines);
    return std::max(countLevels(lines), 1);
}

LevelsCodeMaking makeLevelsShareCode(const std::vector<std::uint8_t>& file, std::int32_t level) {
    const std::int32_t present = levelsToShare(file);
    if (level != AllLevels && (level < 1 || level > present))
        return {{},
                "There is no level " + std::to_string(level) + ": the file has " +
                    std::to_string(present) + (present == 1 ? " level." : " levels.")};
    if (level == AllLevels && present > MaxSharedLevels)
        return {{},
                "The file has " + std::to_string(present) + " levels; a code holds at most " +
                    std::to_string(MaxSharedLevels) + ", so share them one by one."};
    const std::optional<std::vector<std::uint8_t>> payload =
        packLevels(sharedLevelsOf(file, level));
    if (!payload)
        return {{},
                "The enemy fire threshold cannot be written in a code: no decimal number "
                "reads as it."};
    std::string code = writeShareCode({ShareKind::Levels, LevelsShareVersion, *payload});
    if (code.size() > MaxShareCodeLength)
        return {{},
                "These levels are too many for one code (it would take " +
                    std::to_string(code.size()) + " characters of at most " +
                    std::to_string(MaxShareCodeLength) + "); share them one by one."};
    return {std::move(code), {}};
}

std::optional<std::vector<std::uint8_t>> levelsPayloadOf(const std::vector<std::uint8_t>& file,
                                                         std::int32_t level) {
    return packLevels(sharedLevelsOf(file, level));
}

LevelsCodeReading readLevelsShareCode(std::string_view codeOrLink) {
    const ShareCodeReading reading =
        readShareCode(codeOrLink, ShareKind::Levels, LevelsShareVersion);
    if (!reading.content) return {{}, 0, reading.refusal};
    return readLevelsPayload(reading.content->payload);
}

LevelsCodeReading readLevelsPayload(const std::vector<std::uint8_t>& payload) {
    const std::optional<SharedLevels> shared = unpackLevels(payload);
    if (!shared) return {{}, 0, "This code is damaged: its levels do not read whole."};
    std::vector<std::uint8_t> file = levelsFileOf(*shared);
    // The file must be to the game what the code says, or the code is not played.
    if (!(sharedLevelsOf(file) == *shared))
        return {{}, 0, "This code is damaged: its levels cannot be laid out in a levels file."};
    return {std::move(file), shared->levelCount, {}};
}

} // namespace zarvok
