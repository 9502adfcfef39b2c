/*
 * Finds out whether SDL's window would be visible and how dense its display is, and keeps SDL's
 * D-Bus client from launching a bus. The order matters: noMessageBusLaunch acts through the
 * environment and so comes before SDL starts, unseenDisplay asks for the driver SDL has chosen,
 * and displayDpi needs an existing window.
 */
#include "backends/sdl/SdlDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace zarvok {

namespace {

// SDL's video drivers that show nothing on any screen.
constexpr std::array<std::string_view, 3> UnseenDrivers = {"offscreen", "dummy", "evdev"};

// Ignores case. Names of different lengths are unequal, so a mere prefix does not match. The casts
// matter because tolower is undefined for negative char values other than EOF.
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Whether SDL_VIDEODRIVER (one name or a comma-separated list) names the driver.
bool askedForByName(std::string_view driver) {
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string_view names = hint ? hint : "";
    while (!names.empty()) {
        const std::size_t comma = names.find(',');
        if (sameName(names.substr(0, comma), driver)) return true;
        // Steps past the comma, or ends the loop after the last name. For "x11,dummy" the first
        // pass compares "x11" and the second "dummy".
        names = comma == std::string_view::npos ? "" : names.substr(comma + 1);
    }
    return false;
}

} // namespace

std::optional<std::string> unseenDisplay() {
    const char* current = SDL_GetCurrentVideoDriver();
    // Without a started video driver the name is empty, matches no unseen driver, and the function
    // returns none.
    const std::string_view driver = current ? current : "";
    const bool unseen = std::any_of(UnseenDrivers.begin(), UnseenDrivers.end(),
                                    [&](std::string_view name) { return sameName(name, driver); });
    if (!unseen || askedForByName(driver)) return std::nullopt;
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

void noMessageBusLaunch() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    // The user's bus, where the client looks before launching one.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only the existence of the path is tested; nothing connects to it.
    if (runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) return;
    // Not an address type the client knows: it reports no bus and launches nothing.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

std::string noDisplayMessage(const std::string& reason) {
    return "cannot open a window: no display (" + reason +
           "); run it on a desktop, or set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to one";
}

namespace {

std::optional<float> coreProtocolDpi(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version to learn which layout of the struct the caller has, so it must be
    // filled in before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    Display* display = info.info.x11.display;
    const int screen = DefaultScreen(display);
    const int widthMm = DisplayWidthMM(display, screen);
    const int heightMm = DisplayHeightMM(display, screen);
    // A size of zero would otherwise be a divisor below.
    if (widthMm <= 0 || heightMm <= 0) return std::nullopt;
    constexpr float MmPerInch = 25.4f;
    // For example, 1920 pixels over 508 mm are 96 dpi and 1080 over 270 mm are 101.6, so the
    // result is 96.
    return std::min(float(DisplayWidth(display, screen)) * MmPerInch / float(widthMm),
                    float(DisplayHeight(display, screen)) * MmPerInch / float(heightMm));
}

} // namespace

std::optional<float> displayDpi(SDL_Window* window) {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window);
    // A negative index means that SDL could not tell the display. Both directions must be
    // positive, or the X11 fallback decides.
    if (display >= 0 && SDL_GetDisplayDPI(display, nullptr, &horizontal, &vertical) == 0 &&
        horizontal > 0.0f && vertical > 0.0f)
        return std::min(horizontal, vertical);
    return coreProtocolDpi(window);
}

} // namespace zarvok
