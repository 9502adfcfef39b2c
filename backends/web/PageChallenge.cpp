/*
 * Takes a challenge code from the page, checks its run and answers through the JavaScript glue at
 * the end; in the other direction, it turns the replay of an ended game into a code the page can
 * offer. A run that holds is kept in one static slot, which zarvok_open_run fills and
 * watchOpenedRun plays later, so there is nothing to watch until a check has succeeded. Standard
 * exceptions on the way become a sentence for the page or the loop's error display.
 */
#include "backends/web/PageChallenge.h"

#include "app/Challenge.h"
#include "backends/web/WebPictures.h"
#include "backends/web/WebText.h"
#include "core/loop/FormLoop.h"

#include <emscripten.h>

#include <exception>
#include <optional>

namespace {

// The run of the challenge the page opened, kept for watching.
std::optional<zarvok::Replay>& openedRun() {
    static std::optional<zarvok::Replay> run;
    return run;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void zarvok_open_run(const char* code) {
    zarvok::WebTextRenderer text;
    zarvok::WebPictureLoader pictures;
    zarvok::ChallengeReading reading;
    try {
        reading = zarvok::readChallenge(code, zarvok::DrawingServices{text, pictures});
    } catch (const std::exception& error) {
        // The page calls this from its own script: nothing may leave it.
        reading.status = zarvok::ChallengeUnreadableStatus;
        reading.refusal = std::string("The run cannot be checked: ") + error.what();
    }
    if (reading.status != 0) {
        zarvok_challenge_refused(reading.refusal.c_str());
        return;
    }
    // Only the replay is moved out; levelsFile is a separate member and stays whole for the
    // reference below. A refusal has returned before this, so it leaves an earlier run in the
    // slot.
    openedRun() = std::move(reading.run.replay);
    const std::vector<std::uint8_t>& levels = reading.run.levelsFile;
    // These pointers die with this function; the page's side copies the bytes with slice and the
    // text with UTF8ToString during the call.
    zarvok_challenge_holds(reading.seconds, zarvok::challengeLine(reading.seconds).c_str(),
                           levels.data(), levels.size());
}

namespace zarvok {

void offerVictory(const Replay& replay, const DrawingServices& drawing) {
    ChallengeMaking made;
    try {
        made = makeChallenge(replay, drawing);
    } catch (const std::exception& error) {
        made.refusal = error.what();
    }
    zarvok_offer_run(made.victory ? 1 : 0, made.seconds, made.code.c_str(), made.refusal.c_str());
}

void watchOpenedRun(WebWindow& window, const BackendServices& services) {
    if (!openedRun()) return;
    FormLoop loop(window);
    zarvok_show_watching(1);
    try {
        watchRun(*openedRun(), loop, services);
    } catch (const std::exception& error) {
        loop.showError(error.what());
    }
    // Reached after a caught error too, so the page does not stay in its watching state.
    services.sound.stop();
    zarvok_show_watching(0);
}

} // namespace zarvok

// clang-format off
EM_JS(void, zarvok_challenge_holds, (int seconds, const char* line, const std::uint8_t* levels, std::size_t length), {
    Module.zarvok.challengeHolds(seconds, UTF8ToString(line), HEAPU8.slice(levels, levels + length));
});

EM_JS(void, zarvok_challenge_refused, (const char* reason), {
    Module.zarvok.challengeRefused(UTF8ToString(reason));
});

EM_JS(void, zarvok_offer_run, (int victory, int seconds, const char* code, const char* refusal), {
    Module.zarvok.offerRun(victory !== 0, seconds, UTF8ToString(code), UTF8ToString(refusal));
});

EM_JS(void, zarvok_show_watching, (int watching), {
    Module.zarvok.showWatching(watching !== 0);
});

EM_JS(void, zarvok_open_challenge, (), {
    Module.zarvok.openChallenge();
});
// clang-format on
