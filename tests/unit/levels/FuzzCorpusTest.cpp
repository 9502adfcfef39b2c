// The levels files the fuzzer starts from (tests/fuzz/corpus), played in the unit suite as the
// fuzzer plays them, and checked by the level authors' check: no game fault, no crash.
#include "levels/LevelsFileCheck.h"
#include "support/GameFixture.h"
#include "support/LevelsFilePlay.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace zarvok::test {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzCorpus : public GameFixture {};

TEST_F(FuzzCorpus, EveryFileOfTheCorpusPlaysWithoutAFaultAndIsChecked) {
    const fs::path corpus = fs::path(ZARVOK_SOURCE_DIR_PATH) / "tests" / "fuzz" / "corpus";
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        const std::string bytes = bytesOf(entry.path());
        writeFile("ZARVOK!.TXT", bytes);
        EXPECT_EQ(
            playLevelsFileBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
            "");
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_NE(checkLevelsFile("ZARVOK!.TXT", "ZARVOK!.TXT", out, err), CheckUnreadable)
            << err.str();
    }
    EXPECT_GT(files, 0) << "the corpus is at " << corpus;
}

} // namespace
} // namespace zarvok::test
