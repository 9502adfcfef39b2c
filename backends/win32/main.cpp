// The program's entry on Windows: reads the command line, then plays, records or replays the
// game in the window, or checks a replay without one.
#include "app/CommandLine.h"
#include "app/Session.h"
#include "backends/win32/GdiPictures.h"
#include "backends/win32/GdiText.h"
#include "backends/win32/Win32Window.h"
#include "backends/win32/WinApi.h"
#include "backends/win32/WinClock.h"
#include "backends/win32/WinErrorEcho.h"
#include "backends/win32/WinSound.h"
#include "core/loop/FormLoop.h"
#include "core/services/StandardServices.h"

#include <shellapi.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The arguments after the program's name, as UTF-8.
std::vector<std::string> commandLineArguments() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> utf8;
    if (!arguments) return utf8;
    for (int i = 1; i < count; ++i) utf8.push_back(zarvok::narrow(arguments[i]));
    LocalFree(arguments);
    return utf8;
}

bool hasStandardHandle(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE;
}

// A program without a console of its own writes what it prints to the console it was started
// from, where there is one; output that was redirected stays where it goes.
void printToParentConsole() {
    const bool hasOutput = hasStandardHandle(STD_OUTPUT_HANDLE);
    const bool hasErrors = hasStandardHandle(STD_ERROR_HANDLE);
    if ((hasOutput && hasErrors) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!hasOutput) std::freopen("CONOUT$", "w", stdout);
    if (!hasErrors) std::freopen("CONOUT$", "w", stderr);
}

bool printsText(const zarvok::CommandLine& command) {
    return command.action != zarvok::CommandLine::Action::Play || command.verify ||
           command.openCode.has_value();
}

int play(const zarvok::CommandLine& command, const zarvok::DrawingServices& drawing) {
    zarvok::Win32Window window;
    zarvok::WinSoundDevice sound;
    zarvok::WinClock clock;
    const zarvok::StandardServices services(drawing, sound, clock);
    window.setWindowOptions({command.fullscreen, command.scale});
    zarvok::FormLoop loop(window);
    // Where the desktop says it on stderr only, the box says too where a file was looked for.
    zarvok::DebuggerEcho echo;
    loop.setErrorEcho([&echo](const std::string& lines) { echo << lines << std::flush; });
    loop.setBoxSaysWhere(true);
    if (command.action != zarvok::CommandLine::Action::Edit || hasStandardHandle(STD_ERROR_HANDLE))
        return zarvok::playInWindow(command, loop, services, echo);
    // The editor started from a shortcut or Explorer has no console: why it cannot open its file
    // shows in a box as well.
    std::ostringstream said;
    const int status = zarvok::playInWindow(command, loop, services, said);
    if (!said.str().empty()) {
        echo << said.str() << std::flush;
        MessageBoxW(nullptr, zarvok::widen(said.str()).c_str(), L"Zarvok!", MB_OK | MB_ICONERROR);
    }
    return status;
}

int run(const zarvok::CommandLine& command) {
    if (const std::optional<int> status = zarvok::runCommandLine(command, "", std::cout, std::cerr))
        return *status;
    zarvok::GdiTextRenderer text;
    zarvok::GdiPictureLoader pictures;
    // The panels' titles take the colour the system gives active captions.
    const zarvok::DrawingServices drawing{text, pictures,
                                          zarvok::fromColorRef(GetSysColor(COLOR_ACTIVECAPTION))};
    if (const std::optional<int> status =
            zarvok::runWithoutWindow(command, drawing, std::cout, std::cerr))
        return *status;
    return play(command, drawing);
}

} // namespace

int main() {
    try {
        // Replay files are named from the folder the program starts in, before it enters the
        // one it plays in.
        const zarvok::CommandLine command =
            zarvok::withFilesFromStartFolder(zarvok::parseCommandLine(commandLineArguments()), "");
        if (printsText(command)) printToParentConsole();
        return run(command);
    } catch (const std::exception& error) {
        std::cerr << "zarvok: " << error.what() << '\n';
        return 1;
    }
}
