// The level editor's session on a scripted window: F5 plays the level being edited in the same
// loop and window, from memory, and the editor comes back when the game stops.
#include "app/Session.h"
#include "core/replay/ReplayRecording.h"
#include "editor/EditorForm.h"
#include "support/EditorLevels.h"
#include "support/WatchedWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>

namespace zarvok::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t PollMs = 20;
// Long after the play-test should have ended: the window closes.
constexpr std::uint64_t GiveUpMs = 120000;

FormEvent keyEvent(std::uint16_t key, KeyShift held = 0) {
    FormEvent event{FormEvent::Kind::Key};
    event.key = key;
    event.shift = held;
    return event;
}

FormEvent clickOnCell(int row, int col) {
    FormEvent event{FormEvent::Kind::Click};
    event.button = LeftButton;
    event.x = cellMiddleX(col);
    event.y = cellMiddleY(row);
    return event;
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the game showed while the play-test ran.
struct PlayedGame {
    int enemies = 0;
    int levels = 0;
};

class EditorSession : public GameFixture {
  protected:
    int edit() {
        FormLoop loop(window);
        loop.setErrorEcho(nullptr);
        ReplayRecorder recorder;
        loop.setRecorder(recorder);
        std::ostringstream err;
        const int status =
            editInWindow("MINE.TXT", loop,
                         BackendServices{headlessMedia(), platform->sound, platform->clock,
                                         platform->random, platform->files},
                         err);
        EXPECT_EQ(err.str(), "");
        return status;
    }
    // Runs step every few milliseconds from ms on (as the window's clock goes) until it returns
    // true.
    void poll(std::uint64_t ms, std::function<bool(EventSink&)> step) {
        window.script.at(ms, [this, step](EventSink& sink) {
            if (!step(sink)) poll(window.script.elapsedMs() + PollMs, step);
        });
    }
    bool shown(const std::string& text) const {
        return std::find(window.texts.begin(), window.texts.end(), text) != window.texts.end();
    }

    WatchedWindow window;
    std::optional<PlayedGame> played;
    bool editorBack = false;
};

// The file's first level holds the player start alone; an enemy painted above it is in the game
// that F5 starts, and Esc stops it.
TEST_F(EditorSession, F5PlaysTheLevelBeingEditedFromMemoryAndEscComesBackToTheEditor) {
    const std::string onDisk = levelFileText(
        Settings{}, {levelWith({{10, 5, '2'}, {0, 0, '1'}}), levelWith({{10, 5, '2'}})});
    writeFile("MINE.TXT", onDisk);
    window.script.at(100, keyEvent(vk::KeyT)); // the enemy tool
    window.script.at(150, clickOnCell(9, 5));
    window.script.at(200, keyEvent(vk::F5));
    poll(250, [this](EventSink& sink) {
        const auto* game = dynamic_cast<const TForm1*>(window.form);
        if (!game || game->S.Stopped != 0) return false;
        played = PlayedGame{game->S.EnemyCount, game->S.LevelCount};
        sink.post(keyEvent(vk::Escape));
        return true;
    });
    poll(250, [this](EventSink& sink) {
        if (!played || !dynamic_cast<const TEditorForm*>(window.form)) return false;
        editorBack = true;
        sink.post(keyEvent(vk::Escape)); // asks: the enemy is not saved
        sink.post(keyEvent(vk::Escape));
        return true;
    });
    window.script.at(GiveUpMs, FormEvent{FormEvent::Kind::Close});

    EXPECT_EQ(edit(), 0);

    ASSERT_TRUE(played.has_value()) << "the game never started";
    EXPECT_EQ(played->levels, 1) << "the level alone";
    EXPECT_EQ(played->enemies, 1) << "the enemy painted, which the file does not hold";
    EXPECT_TRUE(editorBack);
    EXPECT_TRUE(shown("Play-test of level 1 stopped."));
    EXPECT_TRUE(shown("Not saved: Esc again leaves without saving, Ctrl+S saves."));
    EXPECT_LT(window.script.elapsedMs(), GiveUpMs) << "the second Esc left";
    EXPECT_EQ(fileText(folder / "MINE.TXT"), onDisk) << "the play-test wrote no file";
    EXPECT_FALSE(fs::exists(folder / "MINE.TXT.bak"));
}

// Saves of one editing session: the .bak keeps the file as the editor opened it, and the editor
// says so after each save, in full on its message line.
TEST_F(EditorSession, EverySaveOfTheSessionLeavesTheFileAsOpenedInTheBak) {
    const std::string onDisk = levelFileText(Settings{}, {levelWith({{10, 5, '2'}})});
    writeFile("MINE.TXT", onDisk);
    window.script.at(100, clickOnCell(3, 3));
    window.script.at(150, keyEvent(vk::KeyS, shift::Ctrl));
    window.script.at(200, clickOnCell(4, 4));
    window.script.at(250, keyEvent(vk::KeyS, shift::Ctrl));
    window.script.at(300, keyEvent(vk::Escape));
    window.script.at(GiveUpMs, FormEvent{FormEvent::Kind::Close});

    EXPECT_EQ(edit(), 0);
    EXPECT_LT(window.script.elapsedMs(), GiveUpMs) << "Esc left after the save";
    EXPECT_TRUE(shown("Saved MINE.TXT; the old one is MINE.TXT.bak."));
    EXPECT_TRUE(shown("Saved MINE.TXT; MINE.TXT.bak is still the file as the editor found it."));
    EXPECT_EQ(fileText(folder / "MINE.TXT.bak"), onDisk);
    const LevelsDocument saved = LevelsDocument::fromBytes(bytesOf(fileText(folder / "MINE.TXT")));
    EXPECT_EQ(rowsOf(saved, 1), levelWith({{10, 5, '2'}, {3, 3, '1'}, {4, 4, '1'}}));
}

// The program asked to end (a signal) during a play-test ends the program, not only the game.
TEST_F(EditorSession, AQuitDuringAPlayTestEndsTheProgram) {
    writeFile("MINE.TXT", levelFileText(Settings{}, {levelWith({{10, 5, '2'}, {0, 0, '3'}})}));
    window.script.at(100, keyEvent(vk::F5));
    poll(150, [this](EventSink& sink) {
        const auto* game = dynamic_cast<const TForm1*>(window.form);
        if (!game || game->S.Stopped != 0) return false;
        played = PlayedGame{game->S.EnemyCount, game->S.LevelCount};
        sink.post(FormEvent{FormEvent::Kind::Quit});
        return true;
    });
    poll(150, [this](EventSink&) {
        if (played && dynamic_cast<const TEditorForm*>(window.form)) editorBack = true;
        return editorBack;
    });
    window.script.at(GiveUpMs, FormEvent{FormEvent::Kind::Close});

    EXPECT_EQ(edit(), 0);
    ASSERT_TRUE(played.has_value()) << "the game never started";
    EXPECT_FALSE(editorBack) << "the editor came back after the quit";
    EXPECT_LT(window.script.elapsedMs(), GiveUpMs);
}

} // namespace
} // namespace zarvok::test
