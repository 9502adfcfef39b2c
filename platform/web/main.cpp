// The page's entry: builds the form on the browser's services and runs it in the core's loop,
// recording every game; when a game ends, the page offers its replay as a download and a new
// game, and a levels file given to the page starts one at once.
#include "app/Session.h"
#include "platform/DiskFiles.h"
#include "platform/FormLoop.h"
#include "platform/MersenneRandom.h"
#include "platform/Replay.h"
#include "platform/SystemClock.h"
#include "platform/web/PageBridge.h"
#include "platform/web/WebPictures.h"
#include "platform/web/WebSound.h"
#include "platform/web/WebText.h"
#include "platform/web/WebWindow.h"

#include <unistd.h>

#include <exception>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The browser's services that outlive each game.
struct PageServices {
    zarvok::WebTextRenderer text;
    zarvok::WebPictureLoader pictures;
    zarvok::WebSoundDevice sound;
    zarvok::SystemClock clock;
    zarvok::MersenneRandom random{clock.seedFromClock()};
    zarvok::DiskFiles files;
};

std::string replayText(const zarvok::Replay& replay) {
    std::ostringstream text;
    try {
        zarvok::writeReplay(text, replay);
    } catch (const std::exception& error) {
        std::cerr << "zarvok: the replay cannot be written: " << error.what() << std::endl;
        return {};
    }
    return text.str();
}

// Plays one game until it closes or the page asks for a new one, recording it; returns the
// replay's text (empty when it cannot be written).
std::string playRecordedGame(zarvok::WebWindow& window, PageServices& page) {
    zarvok::FormLoop loop(window);
    loop.setSoundDevice(page.sound);
    zarvok::Replay replay;
    try {
        replay = zarvok::playRecorded(loop, zarvok::GameMedia{page.text, page.pictures, page.sound,
                                                              page.clock, page.random, page.files});
    } catch (const std::exception& error) {
        loop.showError(error.what());
    }
    page.sound.stop();
    return replayText(replay);
}

} // namespace

int main() {
    // The game reads its files from the folder it starts in.
    if (chdir(ZARVOK_PAGE_FOLDER) != 0) return 1;
    zarvok::WebWindow window;
    PageServices page;
    for (;;) {
        const std::string replay = playRecordedGame(window, page);
        if (!replay.empty()) zarvok_offer_replay(replay.data(), replay.size());
        if (!window.takeRestart()) window.waitForRestart();
    }
}
