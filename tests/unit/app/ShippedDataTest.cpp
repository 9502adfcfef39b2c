// Checks the data files that ship with the game: the eight tank pictures and the icon, the three
// sounds and the levels file. The files are parsed by hand here, without the game's loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <queue>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Both folders come from macros that the build has to define. Pictures, sounds and the game's copy
// of the levels are read from the first, the levels source from the second.
const std::filesystem::path GameDir{ZARVOK_GAME_DIR_PATH};
const std::filesystem::path SourceDir{ZARVOK_SOURCE_DIR_PATH};

Bytes readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // Throwing here makes a missing file fail under its own path instead of as an empty file with
    // odd contents.
    if (!file) throw std::runtime_error("cannot open " + path.string());
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Little-endian fields; reading past the end throws, so a truncated file fails its test.
std::uint32_t le16(const Bytes& b, std::size_t at) {
    // Written as a sum because size() - 2 would wrap round to a huge number for a file shorter
    // than two bytes. The bytes 34 12 (hex) give 0x1234.
    if (at + 2 > b.size()) throw std::runtime_error("file too short");
    return b[at] | (b[at + 1] << 8);
}

std::uint32_t le32(const Bytes& b, std::size_t at) {
    // The second le16 call checks the upper two bytes, so all four are covered without a test
    // here.
    return le16(b, at) | (le16(b, at + 2) << 16);
}

// Needed for the picture sizes, where a negative height is meaningful: the stored value FFFFFFD8
// (hex) reads as -40.
std::int32_t les32(const Bytes& b, std::size_t at) {
    return static_cast<std::int32_t>(le32(b, at));
}

// Returns four raw bytes as text, as RIFF identifiers are stored. The picture loader uses the
// first two of them.
std::string tag(const Bytes& b, std::size_t at) {
    if (at + 4 > b.size()) throw std::runtime_error("file too short");
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                       b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// ---------------------------------------------------------------------------------------------
// Pictures

struct Rgb {
    int r, g, b;
    // Equality compares the three channels exactly, so (1, 0, 0) is not Black.
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb Black{0, 0, 0};
constexpr Rgb Olive{128, 128, 0};
constexpr Rgb Maroon{128, 0, 0};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Aqua{0, 255, 255};

// The colours that a shell's strike test takes for "no tank here".
bool missesShells(Rgb c) {
    // Exact matches alone count as a miss. A shade one step away from black, such as (0, 0, 1),
    // can still be hit.
    return c == Black || c == Olive || c == Maroon || c == White;
}
bool isReddish(Rgb c) {
    // Accepts a range of shades: (200, 60, 60) counts as red, while Maroon with r = 128 and White
    // with g = 255 do not.
    return c.r >= 180 && c.g <= 90 && c.b <= 90;
}

// Keeps the header fields as stored along with the whole file. Pixels are decoded from the bytes
// on request, so a wrong header can still be loaded and reported field by field.
struct Bitmap {
    std::string signature;
    std::uint32_t infoSize = 0;
    int width = 0;
    int height = 0; // positive: rows stored bottom-up
    std::uint32_t planes = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t pixelOffset = 0;
    Bytes bytes;

    // Pixel (x, y) with y = 0 the top row.
    Rgb at(int x, int y) const {
        // Each stored row is padded to a multiple of four bytes. A width of 40 gives 120 bytes and
        // needs no padding; a width of 33 would give 99, rounded up to 100.
        const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
        // With a height of 40 the top row, y = 0, is stored row 39. A negative height means that
        // the rows are stored from the top, so y is used as it is.
        const int row = height > 0 ? height - 1 - y : y;
        const std::size_t i =
            pixelOffset + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(x) * 3;
        if (i + 3 > bytes.size()) throw std::runtime_error("pixel data cut short");
        // The file stores blue, green, red, hence the reversed indices.
        return {bytes[i + 2], bytes[i + 1], bytes[i]};
    }
};

// Reads the fields at their fixed places in the BMP headers without judging them;
// expectUncompressed24Bit does that. A file too short for the headers throws.
Bitmap loadBitmap(const std::string& name) {
    Bitmap bmp;
    bmp.bytes = readBytes(GameDir / name);
    bmp.signature = tag(bmp.bytes, 0).substr(0, 2);
    bmp.pixelOffset = le32(bmp.bytes, 10);
    bmp.infoSize = le32(bmp.bytes, 14);
    bmp.width = les32(bmp.bytes, 18);
    bmp.height = les32(bmp.bytes, 22);
    bmp.planes = le16(bmp.bytes, 26);
    bmp.bitsPerPixel = le16(bmp.bytes, 28);
    bmp.compression = le32(bmp.bytes, 30);
    return bmp;
}

void expectUncompressed24Bit(const Bitmap& bmp, int size) {
    EXPECT_EQ(bmp.signature, "BM");
    EXPECT_GE(bmp.infoSize, 40u);
    EXPECT_EQ(bmp.width, size);
    // Either row order is accepted, because at() handles both signs of the height.
    EXPECT_EQ(std::abs(bmp.height), size);
    EXPECT_EQ(bmp.planes, 1u);
    EXPECT_EQ(bmp.bitsPerPixel, 24u);
    EXPECT_EQ(bmp.compression, 0u);              // BI_RGB
    EXPECT_NO_THROW(bmp.at(size - 1, size - 1)); // the pixel rows fit in the file
}

// Checks a ring one pixel wide, walking the four edges together; the corners are looked at twice.
bool frameIsBlack(const Bitmap& bmp, int size) {
    for (int i = 0; i < size; ++i) {
        if (bmp.at(i, 0) != Black || bmp.at(i, size - 1) != Black) return false;
        if (bmp.at(0, i) != Black || bmp.at(size - 1, i) != Black) return false;
    }
    return true;
}

// Takes any callable on an Rgb, so both a lambda and a plain function such as isReddish will do.
template <typename Test> int countPixels(const Bitmap& bmp, int size, Test test) {
    int count = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) count += test(bmp.at(x, y)) ? 1 : 0;
    }
    return count;
}

int aquaPixels(const Bitmap& bmp, int size) {
    return countPixels(bmp, size, [](Rgb c) { return c == Aqua; });
}

int redPixels(const Bitmap& bmp, int size) {
    return countPixels(bmp, size, isReddish);
}

enum class Side { Top, Bottom, Left, Right };

// The side of the picture that the drawing comes closest to: the barrel reaches further out than
// the tracks and the hull. Empty when two sides tie.
std::optional<Side> sideReachedFurthest(const Bitmap& bmp, int size) {
    // Each gap ends up as the number of purely black rows or columns on that side. They start at
    // the full size, which is also what an all-black picture leaves.
    int top = size, bottom = size, left = size, right = size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (bmp.at(x, y) == Black) continue;
            // A single drawn pixel at (20, 2) in a 40 by 40 picture would give the gaps top 2,
            // bottom 37, left 20 and right 19, so Top.
            top = std::min(top, y);
            bottom = std::min(bottom, size - 1 - y);
            left = std::min(left, x);
            right = std::min(right, size - 1 - x);
        }
    }
    const std::array<std::pair<int, Side>, 4> gaps{
        {{top, Side::Top}, {bottom, Side::Bottom}, {left, Side::Left}, {right, Side::Right}}};
    std::optional<Side> best;
    int bestGap = size;
    bool tie = false;
    for (const auto& [gap, side] : gaps) {
        // A new smallest gap clears an earlier tie. For gaps 5, 5, 6, 2 the second one ties with
        // the first, then the last wins alone and the answer is Right.
        if (gap < bestGap) {
            bestGap = gap;
            best = side;
            tie = false;
        } else if (gap == bestGap) {
            // An all-black picture also ends here, since its gaps equal the starting bestGap, and
            // so it yields no side.
            tie = true;
        }
    }
    return tie ? std::nullopt : best;
}

// One row of the parameter table: a file in GameDir, which colours to expect in it, and where its
// barrel must point.
struct TankPicture {
    const char* file;
    bool player;
    Side facing;
};

// GoogleTest finds this by the argument's type and shows the file name in a failure instead of the
// bytes of the struct.
void PrintTo(const TankPicture& p, std::ostream* os) {
    *os << p.file;
}

constexpr int TankSize = 40;
// Both bounds are inclusive: 8 to 31 is 24 pixels, with 8 left over on each side of the 40.
constexpr int HittableFrom = 8; // the middle 24 by 24 pixels
constexpr int HittableTo = 31;

class ShippedTankPictureTest : public ::testing::TestWithParam<TankPicture> {};

TEST_P(ShippedTankPictureTest, IsAnUncompressed24BitPictureOf40By40) {
    expectUncompressed24Bit(loadBitmap(GetParam().file), TankSize);
}

// A tank redrawn one pixel further on must cover the trace of its previous picture.
TEST_P(ShippedTankPictureTest, HasABlackMarginAllAround) {
    EXPECT_TRUE(frameIsBlack(loadBitmap(GetParam().file), TankSize));
}

TEST_P(ShippedTankPictureTest, MiddleOfTheBodyCanBeHitEverywhere) {
    const Bitmap bmp = loadBitmap(GetParam().file);
    for (int y = HittableFrom; y <= HittableTo; ++y) {
        for (int x = HittableFrom; x <= HittableTo; ++x) {
            const Rgb c = bmp.at(x, y);
            // A non-fatal check, so one run lists each pixel that a shell would pass through.
            EXPECT_FALSE(missesShells(c)) << "pixel (" << x << ", " << y << ") is (" << c.r << ", "
                                          << c.g << ", " << c.b << ")";
        }
    }
}

TEST_P(ShippedTankPictureTest, BarrelPointsTheWayTheFileNameSays) {
    // A tie gives an empty optional, which equals no side, so an ambiguous drawing fails as well.
    EXPECT_EQ(sideReachedFurthest(loadBitmap(GetParam().file), TankSize), GetParam().facing);
}

// The player's tank has a red turret and aqua tracks; the enemies have neither.
TEST_P(ShippedTankPictureTest, ShowsTheRightKindOfTank) {
    const Bitmap bmp = loadBitmap(GetParam().file);
    if (GetParam().player) {
        // A lower bound out of 1600 pixels for the player, but an exact zero for enemies: a single
        // red or aqua pixel in an enemy picture fails.
        EXPECT_GE(redPixels(bmp, TankSize), 150);
        EXPECT_GE(aquaPixels(bmp, TankSize), 150);
    } else {
        EXPECT_EQ(redPixels(bmp, TankSize), 0);
        EXPECT_EQ(aquaPixels(bmp, TankSize), 0);
    }
}

// The last digit of each name goes with a direction: 1 up, 2 down, 3 left, 4 right. A new picture
// is not tested until it has a row here.
INSTANTIATE_TEST_SUITE_P(ShippedData, ShippedTankPictureTest,
                         ::testing::Values(TankPicture{"pk01.bmp", false, Side::Top},
                                           TankPicture{"pk02.bmp", false, Side::Bottom},
                                           TankPicture{"pk03.bmp", false, Side::Left},
                                           TankPicture{"pk04.bmp", false, Side::Right},
                                           TankPicture{"pp01.bmp", true, Side::Top},
                                           TankPicture{"pp02.bmp", true, Side::Bottom},
                                           TankPicture{"pp03.bmp", true, Side::Left},
                                           TankPicture{"pp04.bmp", true, Side::Right}));

// Uses the same helpers at the smaller size, with lower colour counts because there are just 1024
// pixels. The strike test is not applied to the icon.
TEST(ShippedIconTest, IsThePlayersTankFacingUpAt32By32) {
    constexpr int IconSize = 32;
    const Bitmap bmp = loadBitmap("zarvok-icon.bmp");
    expectUncompressed24Bit(bmp, IconSize);
    EXPECT_TRUE(frameIsBlack(bmp, IconSize));
    EXPECT_GE(redPixels(bmp, IconSize), 100);
    EXPECT_GE(aquaPixels(bmp, IconSize), 60);
    EXPECT_EQ(sideReachedFurthest(bmp, IconSize), Side::Top);
}

// ---------------------------------------------------------------------------------------------
// Sounds

struct Wave {
    std::uint32_t format = 0;
    std::uint32_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint32_t blockAlign = 0;
    std::uint32_t bitsPerSample = 0;
    // Signed 16-bit values widened to int, so the absolute value of -32768 is representable.
    std::vector<int> samples;
};

// The size is in bytes. An odd last byte is dropped: 5 bytes give two samples.
std::vector<int> pcm16Samples(const Bytes& b, std::size_t at, std::uint32_t size) {
    std::vector<int> samples;
    for (std::size_t i = at; i + 1 < at + size; i += 2) {
        // The cast restores the sign, so the bytes FF FF (hex) become -1 and not 65535.
        samples.push_back(static_cast<std::int16_t>(le16(b, i)));
    }
    return samples;
}

// Expects the position of the chunk's body, after its 8-byte header, and reads the first 16 bytes;
// a longer chunk's remaining bytes are ignored.
void readFormatChunk(const Bytes& b, std::size_t at, Wave& wave) {
    wave.format = le16(b, at);
    wave.channels = le16(b, at + 2);
    wave.sampleRate = le32(b, at + 4);
    wave.byteRate = le32(b, at + 8);
    wave.blockAlign = le16(b, at + 12);
    wave.bitsPerSample = le16(b, at + 14);
}

// Walks the chunks of a RIFF WAVE file and keeps its format and its samples.
Wave loadWave(const std::string& name) {
    const Bytes b = readBytes(GameDir / name);
    if (tag(b, 0) != "RIFF" || tag(b, 8) != "WAVE") throw std::runtime_error("not RIFF WAVE");
    // The stored RIFF size leaves out the first 8 bytes, so a 1000-byte file must say 992.
    if (le32(b, 4) + 8 != b.size()) throw std::runtime_error("RIFF size disagrees with file");
    Wave wave;
    bool haveFormat = false, haveData = false;
    // Starts behind "RIFF", the size and "WAVE", and goes on while a complete 8-byte chunk header
    // still fits.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = tag(b, at);
        const std::uint32_t size = le32(b, at + 4);
        // Checked before the chunk is used, so that its samples cannot be read from beyond the end
        // of the file.
        if (at + 8 + size > b.size()) throw std::runtime_error("chunk " + id + " cut short");
        // The trailing space belongs to the identifier. Chunks of other kinds are stepped over.
        if (id == "fmt ") {
            readFormatChunk(b, at + 8, wave);
            haveFormat = true;
        } else if (id == "data") {
            wave.samples = pcm16Samples(b, at + 8, size);
            haveData = true;
        }
        // Chunks start at even offsets, so an odd size is followed by a padding byte: size 5
        // advances by 14. Without it the next identifier would be read one byte too early.
        at += 8 + size + (size & 1u);
    }
    if (!haveFormat || !haveData) throw std::runtime_error("missing fmt or data chunk");
    return wave;
}

// One row of the parameter table: the file, the bounds for its length in seconds, and the rate its
// header must state.
struct Sound {
    const char* file;
    double minSeconds;
    double maxSeconds;
    std::uint32_t sampleRate;
};

void PrintTo(const Sound& s, std::ostream* os) {
    *os << s.file;
}

class ShippedSoundTest : public ::testing::TestWithParam<Sound> {};

TEST_P(ShippedSoundTest, IsMono16BitPcmAtItsRate) {
    const Wave wave = loadWave(GetParam().file);
    EXPECT_EQ(wave.format, 1u);
    EXPECT_EQ(wave.channels, 1u);
    EXPECT_EQ(wave.sampleRate, GetParam().sampleRate);
    EXPECT_EQ(wave.bitsPerSample, 16u);
    EXPECT_EQ(wave.blockAlign, 2u);
    // One channel of two bytes per sample, so 11025 samples a second make 22050 bytes a second.
    EXPECT_EQ(wave.byteRate, 2 * GetParam().sampleRate);
}

TEST_P(ShippedSoundTest, LastsAPlausibleTime) {
    const Wave wave = loadWave(GetParam().file);
    // The sound is mono, so the number of samples divided by the rate is the length: 11025 samples
    // at 11025 per second last one second. The expected rate is used; the header's own is compared
    // in the test above.
    const double seconds = static_cast<double>(wave.samples.size()) / GetParam().sampleRate;
    EXPECT_GE(seconds, GetParam().minSeconds);
    EXPECT_LE(seconds, GetParam().maxSeconds);
}

// Loud enough to hear, below full scale, and fading to silence so the end does not click.
TEST_P(ShippedSoundTest, IsAudibleUnclippedAndEndsInSilence) {
    const Wave wave = loadWave(GetParam().file);
    // Must stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(wave.samples.empty());
    int peak = 0;
    for (int s : wave.samples) peak = std::max(peak, std::abs(s));
    // At least about a quarter of full scale must be reached. The upper bound uses the absolute
    // value, so it rules out full scale in both directions.
    EXPECT_GE(peak, 8000);
    EXPECT_LT(peak, 32767);
    EXPECT_LT(std::abs(wave.samples.back()), 200);
}

// Sums in double because a few loud samples squared would overflow an int. An empty range divides
// by 1 and gives 0.
double rms(std::vector<int>::const_iterator from, std::vector<int>::const_iterator to) {
    double sum = 0.0;
    for (auto it = from; it != to; ++it) sum += static_cast<double>(*it) * *it;
    return std::sqrt(sum / static_cast<double>(std::max<std::ptrdiff_t>(1, to - from)));
}

// All three are struck sounds: the last quarter is much quieter than the first.
TEST_P(ShippedSoundTest, DiesAway) {
    // Binding a reference to a member of the temporary Wave keeps the whole Wave alive until the
    // end of the test.
    const std::vector<int>& s = loadWave(GetParam().file).samples;
    const auto quarter = static_cast<std::ptrdiff_t>(s.size() / 4);
    // The start must be more than three times as loud as the end. With fewer than four samples
    // both quarters are empty, and 0 < 0 fails.
    EXPECT_LT(rms(s.end() - quarter, s.end()) * 3.0, rms(s.begin(), s.begin() + quarter));
}

INSTANTIATE_TEST_SUITE_P(ShippedData, ShippedSoundTest,
                         ::testing::Values(Sound{"BOMB.WAV", 0.7, 1.5, 11025},
                                           Sound{"ARROW.WAV", 0.08, 0.3, 22050},
                                           Sound{"CLICK.WAV", 0.02, 0.1, 22050}));

// ---------------------------------------------------------------------------------------------
// Levels file

constexpr int SettingsLines = 14;
// The 11 rows of a level and one more line, which levelRows leaves out.
constexpr int LinesPerLevel = 12;
constexpr int GridSide = 11;
// Sets the range of the layout tests and the last level of the difficulty test, so it must change
// along with the file.
constexpr int ShippedLevels = 12;

// Has to stay below SourceDir: globals in one source file are initialised in the order they are
// defined.
const std::filesystem::path LevelsSource = SourceDir / "data" / "ZARVOK!.TXT";

// Lines as the game reads them: split at LF; a line break at the very end starts no new line.
std::vector<std::string> splitLines(const Bytes& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (std::uint8_t c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // Keeps a last line that has no line break. "a\nb" and "a\nb\n" both give two lines, while
    // "a\n\n" gives "a" and an empty line.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Reads the file in the source tree. The comparison with the game folder's copy is what carries
// the results over to that one.
std::vector<std::string> levelFileLines() {
    return splitLines(readBytes(LevelsSource));
}

// The 11 row lines of level number `level` (1-based).
std::vector<std::string> levelRows(const std::vector<std::string>& lines, int level) {
    // Level 1 starts at index 14, level 2 at 26 and level 12 at 146. Numbers below 1 would land in
    // or before the settings.
    const auto first = static_cast<std::size_t>(SettingsLines + LinesPerLevel * (level - 1));
    if (first + GridSide > lines.size()) throw std::runtime_error("levels file ends too early");
    return {lines.begin() + static_cast<std::ptrdiff_t>(first),
            lines.begin() + static_cast<std::ptrdiff_t>(first + GridSide)};
}

using Cell = std::pair<int, int>; // row, column

// Needs at least GridSide rows of at least GridSide characters, as the indexing is unchecked. The
// cells come out row by row, counted from 0.
std::vector<Cell> cellsHolding(const std::vector<std::string>& rows, char code) {
    std::vector<Cell> cells;
    for (int r = 0; r < GridSide; ++r) {
        for (int c = 0; c < GridSide; ++c) {
            if (rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == code) {
                cells.push_back({r, c});
            }
        }
    }
    return cells;
}

bool isOpen(const std::vector<std::string>& rows, int r, int c) {
    // The range checks come first, so a neighbour outside the grid is answered with false before
    // the rows are indexed. Cells holding the player or an enemy count as open.
    return r >= 0 && r < GridSide && c >= 0 && c < GridSide &&
           rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != '1';
}

// Up, down, left and right; diagonal steps are left out.
constexpr std::array<Cell, 4> Neighbours{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

// Every cell that a tank can reach from `from` through cells that are not walls.
std::set<Cell> reachableFrom(const std::vector<std::string>& rows, Cell from) {
    std::set<Cell> seen{from};
    std::queue<Cell> todo;
    todo.push(from);
    while (!todo.empty()) {
        const auto [r, c] = todo.front();
        todo.pop();
        for (const auto& [dr, dc] : Neighbours) {
            const Cell next{r + dr, c + dc};
            // The insertion succeeds the first time a cell is met, so each cell is queued at most
            // once and the search ends after at most 121 cells, even where paths form loops.
            if (isOpen(rows, next.first, next.second) && seen.insert(next).second) todo.push(next);
        }
    }
    return seen;
}

TEST(ShippedLevelsFileTest, UsesLfLineEndingsOnly) {
    const Bytes bytes = readBytes(LevelsSource);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 0);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\n');
}

TEST(ShippedLevelsFileTest, SettingsHoldTheShippedValuesUnderLabels) {
    const std::vector<std::string> lines = levelFileLines();
    ASSERT_GE(lines.size(), static_cast<std::size_t>(SettingsLines));
    const std::array<std::string, 6> values{"15", "0.95", "100", "2", "3", "0"};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Values stand on every second line below their labels: i = 0 checks index 1 and i = 5
        // checks index 11. They are compared as text, so "0.950" would not pass for "0.95".
        EXPECT_EQ(lines[2 * i + 1], values[i]) << "line " << 2 * i + 2;
        EXPECT_FALSE(lines[2 * i].empty()) << "label line " << 2 * i + 1;
    }
}

TEST(ShippedLevelsFileTest, GameFolderHoldsAnUpToDateCopy) {
    EXPECT_EQ(readBytes(GameDir / "ZARVOK!.TXT"), readBytes(LevelsSource));
}

// More enemies as the levels go on: one or two at first, nine at the end; no level repeats.
TEST(ShippedLevelsFileTest, DifficultyRisesFromLevelToLevel) {
    const std::vector<std::string> lines = levelFileLines();
    std::size_t previous = 0;
    std::set<std::vector<std::string>> layouts;
    for (int level = 1; level <= ShippedLevels; ++level) {
        const std::vector<std::string> rows = levelRows(lines, level);
        const std::size_t enemies = cellsHolding(rows, '3').size();
        // Neighbouring levels may have the same number of enemies; a drop fails.
        EXPECT_GE(enemies, previous) << "level " << level;
        previous = enemies;
        // The set refuses a layout it already holds, so a repeat is caught against each earlier
        // level and not just the one before.
        EXPECT_TRUE(layouts.insert(rows).second) << "level " << level << " repeats a layout";
    }
    EXPECT_LE(cellsHolding(levelRows(lines, 1), '3').size(), 2u);
    EXPECT_EQ(cellsHolding(levelRows(lines, ShippedLevels), '3').size(), 9u);
}

class ShippedLevelLayoutTest : public ::testing::TestWithParam<int> {
  protected:
    // Reads the file again on each call, so the tests below keep the result when they need it more
    // than once.
    std::vector<std::string> rows() const { return levelRows(levelFileLines(), GetParam()); }
};

TEST_P(ShippedLevelLayoutTest, HasElevenRowsOfElevenVisibleCells) {
    for (const std::string& row : rows()) {
        // A row that is too long fails as well, for instance one with a trailing space.
        EXPECT_EQ(row.size(), static_cast<std::size_t>(GridSide)) << '"' << row << '"';
        EXPECT_EQ(row.find_first_not_of("0123"), std::string::npos) << '"' << row << '"';
    }
}

TEST_P(ShippedLevelLayoutTest, HasOnePlayerAndOneToNineEnemies) {
    const std::vector<std::string> r = rows();
    EXPECT_EQ(cellsHolding(r, '2').size(), 1u);
    const std::size_t enemies = cellsHolding(r, '3').size();
    EXPECT_GE(enemies, 1u);
    EXPECT_LE(enemies, 9u);
}

TEST_P(ShippedLevelLayoutTest, EveryEnemyCanBeReachedFromThePlayer) {
    const std::vector<std::string> r = rows();
    const std::vector<Cell> player = cellsHolding(r, '2');
    // Stops the test before front() is called on what could be an empty list.
    ASSERT_EQ(player.size(), 1u);
    // Enemies do not block the search, so one standing in a corridor does not make those behind it
    // unreachable.
    const std::set<Cell> reachable = reachableFrom(r, player.front());
    for (const Cell& enemy : cellsHolding(r, '3')) {
        EXPECT_TRUE(reachable.contains(enemy))
            << "enemy at row " << enemy.first + 1 << ", column " << enemy.second + 1;
    }
}

TEST_P(ShippedLevelLayoutTest, PlayerStartsWithRoomToMoveAndNoEnemyAlongside) {
    const std::vector<std::string> r = rows();
    const std::vector<Cell> player = cellsHolding(r, '2');
    ASSERT_EQ(player.size(), 1u);
    const auto [pr, pc] = player.front();
    bool freeNeighbour = false;
    for (const auto& [dr, dc] : Neighbours) {
        // isOpen guards the indexing that follows it. The cell must also hold '0', since isOpen
        // alone would accept a cell with an enemy in it.
        freeNeighbour =
            freeNeighbour ||
            (isOpen(r, pr + dr, pc + dc) &&
             r[static_cast<std::size_t>(pr + dr)][static_cast<std::size_t>(pc + dc)] == '0');
    }
    EXPECT_TRUE(freeNeighbour);
    for (const auto& [er, ec] : cellsHolding(r, '3')) {
        // The larger of the row and column distances must exceed 1, which keeps the eight cells
        // around the player free of enemies. One at a diagonal step (1, 1) fails, one at (2, 0)
        // passes.
        EXPECT_GT(std::max(std::abs(er - pr), std::abs(ec - pc)), 1)
            << "enemy at row " << er + 1 << ", column " << ec + 1;
    }
}

// Range leaves out its upper end, hence the + 1. The tests are named Level1 to Level12.
INSTANTIATE_TEST_SUITE_P(ShippedData, ShippedLevelLayoutTest,
                         ::testing::Range(1, ShippedLevels + 1),
                         [](const auto& level) { return "Level" + std::to_string(level.param); });

} // namespace
