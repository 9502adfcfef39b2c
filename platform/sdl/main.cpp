// The program's entry: opens the window, builds the form on the SDL services and runs the loop
// until the form closes.
#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/MersenneRandom.h"
#include "platform/SystemClock.h"
#include "platform/sdl/SdlApplication.h"
#include "platform/sdl/SdlPictures.h"
#include "platform/sdl/SdlSound.h"
#include "platform/sdl/SdlText.h"
#include "zarvok/IconPixels.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

zarvok::Picture windowIcon() {
    zarvok::Picture icon;
    icon.width = zarvok::IconSize;
    icon.height = zarvok::IconSize;
    icon.pixels.assign(std::begin(zarvok::IconPixels), std::end(zarvok::IconPixels));
    return icon;
}

// The window, or none when there is no display to open it on.
std::unique_ptr<zarvok::SdlApplication> openApplication() {
    try {
        return std::make_unique<zarvok::SdlApplication>();
    } catch (const zarvok::NoDisplayError& error) {
        std::cerr << "zarvok: " << error.what() << '\n';
        return nullptr;
    }
}

int runGame(zarvok::SdlApplication& app, zarvok::SdlTextRenderer& text) {
    zarvok::SdlPictureLoader pictures;
    zarvok::SdlSoundDevice sound;
    zarvok::SystemClock clock;
    zarvok::MersenneRandom random(clock.seedFromClock());
    const std::unique_ptr<zarvok::TForm> form = zarvok::createGame(
        zarvok::PlatformServices{text, pictures, sound, clock, random, app, app});
    app.setIcon(windowIcon());
    app.setSoundDevice(sound);
    return app.run(*form);
}

} // namespace

int main(int argc, char** argv) {
    const zarvok::CommandLine command =
        zarvok::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // Where the user started the launcher, which may have changed folder since.
    const char* startFolder = std::getenv("ZARVOK_START_DIR");
    if (const std::optional<int> status =
            zarvok::runCommandLine(command, startFolder ? startFolder : "", std::cout, std::cerr))
        return *status;
    zarvok::SdlApplication::prepareProcess();
    try {
        // Declared first so that it ends last: SDL stops after the text renderer's helper thread.
        std::unique_ptr<zarvok::SdlApplication> app;
        // Made first, so that its font look-up runs beside SDL's video start.
        zarvok::SdlTextRenderer text;
        app = openApplication();
        if (!app) return 1;
        app->setWindowOptions({command.fullscreen, command.scale});
        return runGame(*app, text);
    } catch (const std::exception& error) {
        std::cerr << "zarvok: " << error.what() << '\n';
        return 1;
    }
}
