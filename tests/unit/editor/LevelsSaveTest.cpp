// Saving the edited levels file: written whole with the file as the editing session found it kept
// as FILE.bak, a failure that leaves the old file as it was and says why, and a folder that cannot
// be written (an installed game) that sends the file into the player's own folder with the game's
// pictures and sounds.
#include "editor/LevelsSave.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace zarvok::test {
namespace {

namespace fs = std::filesystem;

const char* const GameMediaFiles[] = {"pk01.bmp", "pk02.bmp",  "pk03.bmp", "pk04.bmp",
                                      "pp01.bmp", "pp02.bmp",  "pp03.bmp", "pp04.bmp",
                                      "BOMB.WAV", "ARROW.WAV", "CLICK.WAV"};

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

LevelsDocument documentOf(const std::string& text) {
    return LevelsDocument::fromBytes({text.begin(), text.end()});
}

// The names of the temporary files a write left in folder.
std::vector<std::string> temporariesIn(const fs::path& folder) {
    std::vector<std::string> left;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            left.push_back(entry.path().filename().string());
    return left;
}

// Whether a new file can be made in folder by whoever the process is now.
bool canWriteIn(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    const bool made = std::ofstream(probe).is_open();
    std::error_code ignored;
    fs::remove(probe, ignored);
    return made;
}

// A save that failed: "Not saved", the file, the system's reason (as Linux words it; Windows has
// words of its own), and that the old file was left.
void expectNotSaved(const SaveOutcome& outcome, const std::string& path,
                    const std::string& linuxReason) {
    EXPECT_FALSE(outcome.saved);
    const std::string start = "Not saved: " + path + ": ";
    const std::string end = ". The old file is as it was.";
    EXPECT_TRUE(outcome.message.starts_with(start)) << outcome.message;
    EXPECT_TRUE(outcome.message.ends_with(end)) << outcome.message;
#ifndef _WIN32
    EXPECT_EQ(outcome.message, start + linuxReason + end);
#else
    (void)linuxReason;
#endif
}

// A game folder (its pictures and sounds) with the levels file in a folder of its own, and the
// player's own folder, not made yet, under a home folder anyone may write.
class LevelsSave : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        levels = folder / "levels";
        home = folder / "home";
        fs::create_directory(levels);
        fs::create_directory(home);
        fs::permissions(home, fs::perms::all);
        target = {(levels / "MINE.TXT").string(), (home / "zarvok").string(), folder.string()};
    }
    void TearDown() override {
        // Folders made read-only go back, so that the game folder can be removed.
        std::error_code ignored;
        for (const fs::path& made : {levels, home})
            fs::permissions(made, fs::perms::owner_all, fs::perm_options::add, ignored);
        GameFixture::TearDown();
    }
    fs::path file() const { return levels / "MINE.TXT"; }
    fs::path userFile() const { return home / "zarvok" / "MINE.TXT"; }

    fs::path levels;
    fs::path home;
    LevelsSaveTarget target;
    const LevelsDocument first = documentOf("first\n");
    const LevelsDocument second = documentOf("second\r\n");
};

// The .bak is the file as the editing session found it: later saves of the session leave it,
// and the next session's first save keeps the file as that session found it.
TEST_F(LevelsSave, TheBakKeepsTheFileAsTheSessionFoundIt) {
    writeText(file(), "old\n");
    const SaveOutcome saved = saveLevels(first, target);
    EXPECT_TRUE(saved.saved);
    EXPECT_EQ(saved.message, "Saved MINE.TXT; the old one is MINE.TXT.bak.");
    EXPECT_EQ(fileText(file()), "first\n");
    EXPECT_EQ(fileText(levels / "MINE.TXT.bak"), "old\n");
    EXPECT_EQ(target.path, file().string());

    const SaveOutcome again = saveLevels(second, target);
    EXPECT_TRUE(again.saved);
    EXPECT_EQ(again.message,
              "Saved MINE.TXT; MINE.TXT.bak is still the file as the editor found it.");
    EXPECT_EQ(fileText(file()), "second\r\n");
    EXPECT_EQ(fileText(levels / "MINE.TXT.bak"), "old\n") << "the file before the session";
    EXPECT_EQ(temporariesIn(levels), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(home / "zarvok")) << "nothing went to the player's folder";

    LevelsSaveTarget nextSession{file().string(), target.userFolder, folder.string()};
    const SaveOutcome next = saveLevels(first, nextSession);
    EXPECT_EQ(next.message, "Saved MINE.TXT; the old one is MINE.TXT.bak.");
    EXPECT_EQ(fileText(levels / "MINE.TXT.bak"), "second\r\n");
}

TEST_F(LevelsSave, ANewFileIsSavedWithoutABak) {
    for (const LevelsDocument* document : {&first, &second}) {
        const SaveOutcome saved = saveLevels(*document, target);
        EXPECT_TRUE(saved.saved);
        EXPECT_EQ(saved.message, "Saved MINE.TXT.");
        EXPECT_FALSE(fs::exists(levels / "MINE.TXT.bak")) << "there was no file to keep";
    }
    EXPECT_EQ(fileText(file()), "second\r\n");
}

// A save that failed keeps nothing for the session: the next one keeps the old file.
TEST_F(LevelsSave, AfterAFailedFirstSaveTheNextOneKeepsTheOldFile) {
    writeText(file(), "old\n");
    fs::create_directories(levels / "MINE.TXT.bak" / "inside");
    LevelsSaveTarget here{file().string(), std::string(), folder.string()};
    expectNotSaved(saveLevels(first, here), file().string(), "Is a directory");
    EXPECT_EQ(fileText(file()), "old\n");

    fs::remove_all(levels / "MINE.TXT.bak");
    const SaveOutcome saved = saveLevels(second, here);
    EXPECT_TRUE(saved.saved);
    EXPECT_EQ(saved.message, "Saved MINE.TXT; the old one is MINE.TXT.bak.");
    EXPECT_EQ(fileText(levels / "MINE.TXT.bak"), "old\n");
    EXPECT_EQ(fileText(file()), "second\r\n");
}

// A session whose file stops taking saves goes on in the player's own folder: the first save
// there keeps the file it finds there as that folder's .bak, later ones leave it.
TEST_F(LevelsSave, TheFirstSaveInThePlayersFolderKeepsTheFileFoundThere) {
    writeText(file(), "old\n");
    ASSERT_TRUE(saveLevels(first, target).saved);
    fs::remove(file());
    fs::create_directories(file() / "inside"); // the next write cannot replace it
    fs::create_directory(home / "zarvok");
    writeText(userFile(), "earlier\n");

    const SaveOutcome moved = saveLevels(second, target);
    EXPECT_TRUE(moved.saved);
    EXPECT_TRUE(moved.message.ends_with("saved to " + userFile().string() + ".")) << moved.message;
    EXPECT_EQ(target.path, userFile().string());
    EXPECT_EQ(fileText(userFile()), "second\r\n");
    EXPECT_EQ(fileText(home / "zarvok" / "MINE.TXT.bak"), "earlier\n");
    EXPECT_EQ(fileText(levels / "MINE.TXT.bak"), "old\n");

    const SaveOutcome again = saveLevels(first, target);
    EXPECT_EQ(again.message,
              "Saved MINE.TXT; MINE.TXT.bak is still the file as the editor found it.");
    EXPECT_EQ(fileText(userFile()), "first\n");
    EXPECT_EQ(fileText(home / "zarvok" / "MINE.TXT.bak"), "earlier\n");
    EXPECT_EQ(temporariesIn(home / "zarvok"), std::vector<std::string>{});
}

// A file that cannot be written where the player's own folder is its folder: there is nowhere
// else to go, and the old file stays whole.
TEST_F(LevelsSave, AFailedWriteLeavesTheOldFileWholeAndSaysWhy) {
    const struct {
        const char* name;
        std::string path;
        std::function<void()> prepare;
        const char* reason;
    } cases[] = {
        {"the file is a folder", (levels / "MINE.TXT").string(),
         [this] { fs::create_directory(file()); },
         "the old file cannot be read to keep it (Is a directory)"},
        {"its .bak is a folder", (levels / "MINE.TXT").string(),
         [this] {
             writeText(file(), "old\n");
             fs::create_directories(levels / "MINE.TXT.bak" / "inside");
         },
         "Is a directory"},
        {"a file in the way of its folder", (levels / "blocker" / "MINE.TXT").string(),
         [this] { writeText(levels / "blocker", "not a folder\n"); },
         "the old file cannot be read to keep it (Not a directory)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(levels);
        fs::create_directory(levels);
        c.prepare();
        for (const std::string& userFolder :
             {fs::path(c.path).parent_path().string(), std::string()}) {
            SCOPED_TRACE(userFolder.empty() ? "no folder of the player's" : "the player's folder");
            LevelsSaveTarget here{c.path, userFolder, folder.string()};
            expectNotSaved(saveLevels(first, here), c.path, c.reason);
            EXPECT_EQ(here.path, c.path);
            if (fs::is_regular_file(c.path)) {
                EXPECT_EQ(fileText(c.path), "old\n");
            }
            EXPECT_EQ(temporariesIn(levels), std::vector<std::string>{});
        }
    }
}

// A file named without its folder (as the command line may name it) in the player's own folder
// is in the player's folder too.
TEST_F(LevelsSave, ARelativePathInThePlayersFolderIsNotSavedTwice) {
    fs::create_directory(home / "zarvok");
    writeText(userFile(), "old\n");
    fs::create_directories(home / "zarvok" / "MINE.TXT.bak" / "inside");
    const WorkingDirectory inUserFolder(home / "zarvok");
    LevelsSaveTarget relative{"MINE.TXT", target.userFolder, folder.string()};
    expectNotSaved(saveLevels(first, relative), "MINE.TXT", "Is a directory");
    EXPECT_EQ(fileText(userFile()), "old\n");
    EXPECT_EQ(relative.path, "MINE.TXT");
}

// The game's folder cannot be written (an installed game): root is refused too while it reads as
// an ordinary user.
class LevelsSaveReadOnlyFolder : public LevelsSave {
  protected:
    void SetUp() override {
        LevelsSave::SetUp();
        writeText(file(), "old\n");
        fs::permissions(levels, fs::perms::owner_all, fs::perm_options::remove);
        fs::permissions(levels, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        ordinaryUser = std::make_unique<ReadsAsOrdinaryUser>();
        if (canWriteIn(levels))
            GTEST_SKIP() << "the folder stays writable: "
                         << (ordinaryUser->why().empty() ? "the file system ignores permissions"
                                                         : ordinaryUser->why());
    }
    void TearDown() override {
        ordinaryUser.reset();
        LevelsSave::TearDown();
    }
    std::unique_ptr<ReadsAsOrdinaryUser> ordinaryUser;
};

TEST_F(LevelsSaveReadOnlyFolder, SavesIntoThePlayersFolderWithThePicturesAndSounds) {
    const SaveOutcome outcome = saveLevels(first, target);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.message, "MINE.TXT cannot be written where it is (Permission denied): "
                               "saved to " +
                                   userFile().string() + ".");
    EXPECT_EQ(target.path, userFile().string());
    EXPECT_EQ(fileText(userFile()), "first\n");
    EXPECT_EQ(fileText(file()), "old\n") << "the installed file as it was";
    for (const char* name : GameMediaFiles) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fileText(home / "zarvok" / name), fileText(folder / name));
    }
    EXPECT_FALSE(fs::exists(home / "zarvok" / "MINE.TXT.bak")) << "no old file there to keep";

    // The next save goes there directly; the session's first save there found no file, and the
    // installed one is the original, so it keeps none.
    const SaveOutcome again = saveLevels(second, target);
    EXPECT_TRUE(again.saved);
    EXPECT_EQ(again.message, "Saved MINE.TXT.");
    EXPECT_EQ(fileText(userFile()), "second\r\n");
    EXPECT_FALSE(fs::exists(home / "zarvok" / "MINE.TXT.bak"));
    EXPECT_EQ(fileText(file()), "old\n");
    EXPECT_EQ(temporariesIn(home / "zarvok"), std::vector<std::string>{});
}

TEST_F(LevelsSaveReadOnlyFolder, KeepsThePlayersOwnPicturesThere) {
    fs::create_directory(home / "zarvok");
    writeText(home / "zarvok" / "pk01.bmp", "the player's own\n");
    EXPECT_TRUE(saveLevels(first, target).saved);
    EXPECT_EQ(fileText(home / "zarvok" / "pk01.bmp"), "the player's own\n");
    EXPECT_EQ(fileText(home / "zarvok" / "pk02.bmp"), fileText(folder / "pk02.bmp"));
}

TEST_F(LevelsSaveReadOnlyFolder, APlayersFolderThatCannotBeWrittenEitherGivesBothReasons) {
    target.userFolder = (levels / "zarvok").string();
    const std::string path = target.path;
    const SaveOutcome outcome = saveLevels(first, target);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.message, "Not saved: " + path + ": Permission denied; " + target.userFolder +
                                   ": Permission denied.");
    EXPECT_EQ(target.path, path);
    EXPECT_EQ(fileText(file()), "old\n");
}

// The same without a read-only folder: a file that is a folder, and a file in the way of the
// player's folder.
TEST_F(LevelsSave, NeitherPlaceWritableGivesBothReasons) {
    fs::create_directory(file());
    writeText(home / "zarvok", "not a folder\n");
    const SaveOutcome outcome = saveLevels(first, target);
    EXPECT_FALSE(outcome.saved);
    const std::string start = "Not saved: " + file().string() + ": ";
    const std::string there = "; " + target.userFolder + ": ";
    EXPECT_TRUE(outcome.message.starts_with(start)) << outcome.message;
    EXPECT_NE(outcome.message.find(there), std::string::npos) << outcome.message;
#ifndef _WIN32
    EXPECT_TRUE(outcome.message.starts_with(
        start + "the old file cannot be read to keep it (Is a directory)" + there))
        << outcome.message;
#endif
    EXPECT_EQ(target.path, file().string());
    EXPECT_EQ(fileText(home / "zarvok"), "not a folder\n");
}

} // namespace
} // namespace zarvok::test
