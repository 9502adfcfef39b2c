// The program's entry: opens the window, builds the form on the SDL services and runs the loop
// until the form closes.
#include "app/CommandLine.h"
#include "app/Session.h"
#include "backends/sdl/SdlPictures.h"
#include "backends/sdl/SdlSound.h"
#include "backends/sdl/SdlText.h"
#include "backends/sdl/SdlWindow.h"
#include "core/loop/FormLoop.h"
#include "core/services/StandardServices.h"
#include "core/services/SystemClock.h"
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
std::unique_ptr<zarvok::SdlWindow> openWindow() {
    try {
        return std::make_unique<zarvok::SdlWindow>();
    } catch (const zarvok::NoDisplayError& error) {
        std::cerr << "zarvok: " << error.what() << '\n';
        return nullptr;
    }
}

int runGame(const zarvok::CommandLine& command, zarvok::SdlWindow& window,
            zarvok::SdlTextRenderer& text) {
    zarvok::SdlPictureLoader pictures;
    zarvok::SdlSoundDevice sound;
    zarvok::SystemClock clock;
    const zarvok::StandardServices services({text, pictures}, sound, clock);
    zarvok::FormLoop loop(window);
    window.setIcon(windowIcon());
    window.setWindowOptions({command.fullscreen, command.scale});
    return zarvok::playInWindow(command, loop, services, std::cerr);
}

// Checks a replay or a challenge without a window: SDL's text and pictures, no display needed.
std::optional<int> runWithoutWindow(const zarvok::CommandLine& command) {
    zarvok::SdlTextRenderer text;
    zarvok::SdlPictureLoader pictures;
    return zarvok::runWithoutWindow(command, {text, pictures}, std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv) {
    // Where the user started the launcher, which may have changed folder since.
    const char* startFolder = std::getenv("ZARVOK_START_DIR");
    const zarvok::CommandLine command = zarvok::withFilesFromStartFolder(
        zarvok::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc)),
        startFolder ? startFolder : "");
    if (const std::optional<int> status =
            zarvok::runCommandLine(command, startFolder ? startFolder : "", std::cout, std::cerr))
        return *status;
    if (zarvok::worksWithoutWindowFirst(command))
        if (const std::optional<int> status = runWithoutWindow(command)) return *status;
    zarvok::SdlWindow::prepareProcess();
    try {
        // Declared first so that it ends last: SDL stops after the text renderer's helper thread.
        std::unique_ptr<zarvok::SdlWindow> window;
        // Made first, so that its font look-up runs beside SDL's video start.
        zarvok::SdlTextRenderer text;
        window = openWindow();
        if (!window) return 1;
        return runGame(command, *window, text);
    } catch (const std::exception& error) {
        std::cerr << "zarvok: " << error.what() << '\n';
        return 1;
    }
}
