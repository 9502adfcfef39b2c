// The page's entry: builds the form on the browser's services and runs it in the core's loop,
// recording every game; when a game ends, the page offers its replay as a download and a new
// game, and a levels file given to the page starts one at once. The page's "Edit levels" runs
// the level editor in the same loop, on the levels file the game plays.
// A challenge the page opened (#run=) is checked before the first game and watched in the loop.
#include "app/Session.h"
#include "backends/web/PageBridge.h"
#include "backends/web/WebClipboard.h"
#include "backends/web/PageChallenge.h"
#include "backends/web/WebPictures.h"
#include "backends/web/WebSound.h"
#include "backends/web/WebText.h"
#include "backends/web/WebWindow.h"
#include "core/loop/FormLoop.h"
#include "core/replay/Replay.h"
#include "core/services/StandardServices.h"
#include "core/services/SystemClock.h"
#include "levels/LevelsFileName.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace {

// The browser's services that outlive each game.
struct PageServices {
    zarvok::WebTextRenderer text;
    zarvok::WebPictureLoader pictures;
    zarvok::WebSoundDevice sound;
    zarvok::SystemClock clock;
    zarvok::StandardServices game{{text, pictures}, sound, clock};
};

// The replay's text, or nothing (said on stderr) when it cannot be written.
std::string offeredReplayText(const zarvok::Replay& replay) {
    try {
        return zarvok::replayText(replay);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zarvok: the replay cannot be written: %s\n", error.what());
        std::fflush(stderr);
        return {};
    }
}

// Plays one game until it closes or the page asks for a new one, recording it; returns the
// replay's text (empty when it cannot be written).
std::string playRecordedGame(zarvok::WebWindow& window, PageServices& page) {
    zarvok::FormLoop loop(window);
    zarvok::Replay replay;
    try {
        replay = zarvok::playRecorded(loop, page.game);
    } catch (const std::exception& error) {
        loop.showError(error.what());
    }
    page.sound.stop();
    page.sound.stayAwake(false); // the game has ended: the screen may sleep
    zarvok::offerVictory(replay, page.game);
    return offeredReplayText(replay);
}

// A save in the page: the page writes the game's levels file in its folder (the next game plays
// it), keeps it in the browser's storage for the next visit and offers it as a download; the
// session's first save keeps the file as the session found it beside it.
zarvok::SaveOutcome keepInPage(const zarvok::LevelsDocument& document) {
    const std::vector<std::uint8_t> bytes = document.bytes();
    switch (zarvok_keep_levels(bytes.data(), bytes.size())) {
    case zarvok::KeptLevels::Stored:
        return {true, "Saved in this browser: the game plays it. Download levels keeps a copy."};
    case zarvok::KeptLevels::ForThisVisit:
        return {true, "Saved for this visit only (the browser keeps no storage for the page). "
                      "Download levels keeps a copy."};
    default: return {false, "Not saved: the page cannot write the game's levels file."};
    }
}

// On a touch screen the editor's first line says what to tap, not which keys to press: a tap on
// a cell paints it, the touch controls move the cursor and set its cell, and the panel's
// commands are taps too.
void sayWhatToTap(zarvok::LevelEditor& editor) {
    const std::string name = zarvok::LevelsFileName;
    if (editor.modified())
        editor.say("A new file: " + name + " is written when you tap Save on the panel.");
    else
        editor.say(
            "Editing " + name +
            ". Tap a cell or Paint; Next cell changes it. Tap Play-test or Save on the panel.");
}

// Runs the level editor on the game's levels file until the author leaves it.
void editPageLevels(zarvok::WebWindow& window, PageServices& page) {
    zarvok::FormLoop loop(window);
    std::string problem;
    std::optional<zarvok::LevelEditor> editor =
        zarvok::openLevelsEditor(zarvok::LevelsFileName, problem);
    if (!editor) {
        std::fputs(problem.c_str(), stderr);
        std::fflush(stderr);
        return;
    }
    if (zarvok_touch_shown()) sayWhatToTap(*editor);
    zarvok_show_editor(1);
    const zarvok::LevelsEditing editing{
        zarvok::LevelsFileName, keepInPage,
        [](const zarvok::LevelEditor& e) { zarvok_set_unsaved(e.modified() ? 1 : 0); },
        zarvok::thisPageAddress(), zarvok_touch_shown() != 0};
    try {
        zarvok::editLevels(*editor, editing, loop, page.game);
    } catch (const std::exception& error) {
        loop.showError(error.what());
    }
    page.sound.stop();
    page.sound.stayAwake(false);
    zarvok_set_unsaved(0);
    zarvok_show_editor(0);
}

} // namespace

int main() {
    // The game reads its files from the folder it starts in.
    if (chdir(ZARVOK_PAGE_FOLDER) != 0) return 1;
    zarvok_restore_levels();
    zarvok_open_challenge();
    zarvok::WebWindow window;
    PageServices page;
    for (;;) {
        // After the editor, a new game at once: it plays what was saved.
        if (window.takeEditRequest()) {
            editPageLevels(window, page);
            window.takeRestart();
            continue;
        }
        if (window.takeWatchRequest()) {
            zarvok::watchOpenedRun(window, page.game);
            window.takeRestart();
            continue;
        }
        const std::string replay = playRecordedGame(window, page);
        if (!replay.empty()) zarvok_offer_replay(replay.data(), replay.size());
        if (!window.takeRestart() && !window.editRequested() && !window.watchRequested())
            window.waitForRestart();
    }
}
