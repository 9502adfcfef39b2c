// The page's entry: builds the form on the browser's services and runs it; when it closes, the
// page offers a new game, and a levels file dropped onto the page starts one at once.
#include "app/Game.h"
#include "platform/MersenneRandom.h"
#include "platform/SystemClock.h"
#include "platform/web/WebApplication.h"
#include "platform/web/WebPictures.h"
#include "platform/web/WebSound.h"
#include "platform/web/WebText.h"

#include <unistd.h>

#include <exception>
#include <memory>

namespace {

zarvok::RunEnd runOneGame(zarvok::WebApplication& app, const zarvok::PlatformServices& services) {
    try {
        const std::unique_ptr<zarvok::TForm> form = zarvok::createGame(services);
        return app.run(*form);
    } catch (const std::exception& error) {
        app.showError(error.what());
        return zarvok::RunEnd::Closed;
    }
}

} // namespace

int main() {
    // The game reads its files from the folder it starts in.
    if (chdir(ZARVOK_PAGE_FOLDER) != 0) return 1;
    zarvok::WebApplication app;
    zarvok::WebTextRenderer text;
    zarvok::WebPictureLoader pictures;
    zarvok::WebSoundDevice sound;
    zarvok::SystemClock clock;
    zarvok::MersenneRandom random(clock.seedFromClock());
    const zarvok::PlatformServices services{text, pictures, sound, clock, random, app, app};
    for (;;) {
        const zarvok::RunEnd end = runOneGame(app, services);
        sound.stop();
        if (end == zarvok::RunEnd::Closed) app.waitForRestart();
    }
}
