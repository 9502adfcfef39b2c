// The program's entry on Windows: builds the form on the Win32 services and runs the window's
// message loop until the form closes.
#include "app/Game.h"
#include "platform/Colors.h"
#include "platform/MersenneRandom.h"
#include "platform/win32/GdiPictures.h"
#include "platform/win32/GdiText.h"
#include "platform/win32/Win32Application.h"
#include "platform/win32/WinApi.h"
#include "platform/win32/WinClock.h"
#include "platform/win32/WinSound.h"

#include <exception>
#include <iostream>
#include <memory>

namespace {

int runGame() {
    // The panel's title takes the colour the system gives active captions.
    zarvok::clActiveCaption = zarvok::fromColorRef(GetSysColor(COLOR_ACTIVECAPTION));
    zarvok::Win32Application app;
    zarvok::GdiTextRenderer text;
    zarvok::GdiPictureLoader pictures;
    zarvok::WinSoundDevice sound;
    zarvok::WinClock clock;
    zarvok::MersenneRandom random(clock.seedFromClock());
    const std::unique_ptr<zarvok::TForm> form = zarvok::createGame(
        zarvok::PlatformServices{text, pictures, sound, clock, random, app, app});
    return app.run(*form);
}

} // namespace

int main() {
    try {
        return runGame();
    } catch (const std::exception& error) {
        std::cerr << "zarvok: " << error.what() << '\n';
        return 1;
    }
}
