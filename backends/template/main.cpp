// The template's entry, as every backend's: reads the command line, checks a replay without a
// window, or builds the form's loop on the window and hands it with the services to
// playInWindow, which plays, records or replays the game or runs the level editor.
#include "app/CommandLine.h"
#include "app/Session.h"
#include "backends/template/TemplateBackend.h"
#include "core/loop/FormLoop.h"
#include "core/services/StandardServices.h"
#include "core/services/SystemClock.h"

#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

int play(const zarvok::CommandLine& command, const zarvok::DrawingServices& drawing) {
    zarvok::TemplateWindow window;
    zarvok::TemplateSoundDevice sound;
    // The clock of the core serves any standard library; StandardServices adds the random source
    // seeded from it and the files on the disk.
    zarvok::SystemClock clock;
    const zarvok::StandardServices services(drawing, sound, clock);
    zarvok::FormLoop loop(window);
    return zarvok::playInWindow(command, loop, services, std::cerr);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const zarvok::CommandLine command = zarvok::withFilesFromStartFolder(
            zarvok::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc)), "");
        // --help, --version, --check and the command line's faults end here.
        if (const std::optional<int> status =
                zarvok::runCommandLine(command, "", std::cout, std::cerr))
            return *status;
        zarvok::TemplateTextRenderer text;
        zarvok::TemplatePictureLoader pictures;
        // --replay FILE --verify: the replay played without a window, before any opens.
        if (command.replayFile && command.verify)
            return zarvok::verifyReplayFile(*command.replayFile, {text, pictures}, std::cout,
                                            std::cerr);
        return play(command, {text, pictures});
    } catch (const std::exception& error) {
        std::cerr << "zarvok: " << error.what() << '\n';
        return 1;
    }
}
