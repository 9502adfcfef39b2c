#pragma once
#include <optional>
#include <string>

struct SDL_Window;

namespace zarvok {

// Why SDL's video, once started, cannot show a window anyone would see; none when it can. A
// driver that draws nowhere (offscreen, dummy) counts as no display unless SDL_VIDEODRIVER asked
// for it by name: SDL falls back to one when neither DISPLAY nor WAYLAND_DISPLAY is set.
std::optional<std::string> unseenDisplay();

// Names no session bus for SDL's D-Bus client when the desktop names none and has no user bus:
// the client would otherwise have one launched, which forks, searches the PATH and, where
// dbus-launch is installed, starts a bus daemon that outlives the game. Call it before SDL starts.
void noMessageBusLaunch();

// The dots per inch of the display a window is on, the smaller of its two directions: as SDL
// reads them, or, on X11 where the RandR output names no physical size (virtual and remote
// displays), as the core protocol's screen size gives them. None when neither tells.
std::optional<float> displayDpi(SDL_Window* window);

// The one line that says there is no display and how to run the game, after "zarvok: ".
std::string noDisplayMessage(const std::string& reason);

} // namespace zarvok
