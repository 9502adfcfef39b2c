// The game in a folder whose name is not ASCII ("Spiele Jörg", "Игры"): every file it reads
// there opens, the current folder comes back as UTF-8, and a whole game starts with no error.
// Natively a name is its bytes; the Windows build (under Wine) opens the same names through the
// wide-character API, where a narrow name would be taken in the ANSI code page and not be found.
#include "app/CommandLine.h"
#include "backends/common/WaveFile.h"
#include "core/files/FileError.h"
#include "core/files/FilePath.h"
#include "core/files/TextFile.h"
#include "support/GameFixture.h"

#include <cerrno>
#include <sstream>
#include <string_view>

namespace zarvok::test {
namespace {

namespace fs = std::filesystem;

std::string utf8(std::u8string_view text) {
    return std::string(text.begin(), text.end());
}

struct FolderName {
    const char* script; // names the test
    const char8_t* name;
};

void PrintTo(const FolderName& folder, std::ostream* out) {
    *out << folder.script;
}

const FolderName FolderNames[] = {{"Latin", u8"Spiele Jörg"}, {"Cyrillic", u8"Игры"}};
const char* const Sounds[] = {"BOMB.WAV", "ARROW.WAV", "CLICK.WAV"};

// A game fixture whose folder is a subfolder with one of the names above, made with the
// standard library's own UTF-8 path (not with the helpers under test), holding the game's
// files, and the current folder.
class Utf8FolderTest : public GameFixture, public ::testing::WithParamInterface<FolderName> {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        const fs::path named = folder / fs::path(std::u8string(GetParam().name));
        fs::create_directory(named);
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), named / entry.path().filename());
        }
        folder = named;
        fs::current_path(folder);
        writeLevels({makeLevel({12, 7}, {{2, 2}})});
    }

    // A file of the folder by its UTF-8 name, as the game names it.
    std::string utf8Name(const std::string& file) const { return utf8Path(folder / file); }
};

TEST_P(Utf8FolderTest, EveryFileOpensAndAMissingOneIsNamedAsSuch) {
    TextFileReader levels(utf8Name("ZARVOK!.TXT"));
    EXPECT_EQ(levels.ReadLine(), "Timer interval");
    for (const char* sound : Sounds) {
        EXPECT_NO_THROW(readWaveFile(utf8Name(sound))) << sound;
        EXPECT_EQ(readFailure(utf8Name(sound)), "") << sound;
    }
    int error = -1;
    EXPECT_EQ(readWholeFile(utf8Name("pk01.bmp"), error).size(),
              fs::file_size(folder / "pk01.bmp"));
    EXPECT_EQ(error, 0);

    EXPECT_TRUE(readWholeFile(utf8Name("NOPE.WAV"), error).empty());
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(readFailure(utf8Name("NOPE.WAV")), "File not found");
    try {
        readWaveFile(utf8Name("NOPE.WAV"));
        ADD_FAILURE() << "a missing sound was read";
    } catch (const EFileError& missing) {
        EXPECT_EQ(missing.what(),
                  "Cannot open sound \"" + utf8Name("NOPE.WAV") + "\": File not found");
    }
}

TEST_P(Utf8FolderTest, TheCurrentFolderComesBackAsUtf8) {
    const std::string current = utf8CurrentFolder();
    EXPECT_TRUE(current.ends_with(utf8(GetParam().name))) << current;
    EXPECT_EQ(pathFromUtf8(current), fs::current_path());
}

TEST_P(Utf8FolderTest, AGameStartsAndPlaysWithItsSoundsAndPictures) {
    start();
    EXPECT_EQ(state().PlayerUp.Width(), 40);
    EXPECT_NE(pixel(formX(5 * 40 + 20), formY(10 * 40 + 20)), clBlack) << "the player's tank";
    newGame();
    EXPECT_TRUE(platform->errors.messages.empty())
        << ::testing::PrintToString(platform->errors.messages);
    EXPECT_TRUE(state().GameDir.ends_with(utf8(GetParam().name))) << state().GameDir;
    std::vector<std::string> opened;
    for (const std::string& entry : platform->sound.log)
        if (entry.starts_with("open ")) opened.push_back(entry);
    EXPECT_EQ(opened, (std::vector<std::string>{"open BOMB.WAV", "open ARROW.WAV"}));
}

TEST_P(Utf8FolderTest, TheCommandLineEntersItFromTheFolderAbove) {
    const std::string name = utf8(GetParam().name);
    const std::string above = utf8Path(folder.parent_path());
    fs::current_path(folder.parent_path());
    std::ostringstream out, err;
    EXPECT_EQ(runCommandLine(parseCommandLine({name}), above, out, err), std::nullopt) << err.str();
    EXPECT_EQ(fs::current_path(), folder);
    EXPECT_EQ(pathFromUtf8(fromStartFolder(name, above)), folder);
}

std::string scriptOf(const ::testing::TestParamInfo<FolderName>& folder) {
    return folder.param.script;
}

INSTANTIATE_TEST_SUITE_P(Names, Utf8FolderTest, ::testing::ValuesIn(FolderNames), scriptOf);

// Text that is not UTF-8 names no file, and nothing breaks on the way.
TEST(Utf8PathTest, ANameThatIsNotUtf8IsMissingNotAFault) {
    const std::string broken = "missing-\xff\xfe.WAV";
    EXPECT_NO_THROW(pathFromUtf8(broken));
    errno = 0;
    EXPECT_EQ(openForReading(broken), nullptr);
    EXPECT_NE(errno, 0);
    EXPECT_NE(readFailure(broken), "");
    EXPECT_THROW(readWaveFile(broken), EFileError);
}

} // namespace
} // namespace zarvok::test
