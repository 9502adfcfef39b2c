#include "backends/sdl/X11Errors.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <iostream>
#include <mutex>
#include <sstream>

namespace zarvok {

void X11ErrorPolicy::windowDestroyed(unsigned long window) {
    if (destroyed_.size() == RememberedWindows) destroyed_.pop_front();
    destroyed_.push_back(window);
}

std::optional<std::string> X11ErrorPolicy::lineFor(const X11ErrorFacts& error) {
    if (std::find(destroyed_.begin(), destroyed_.end(), error.resource) != destroyed_.end())
        return std::nullopt;
    if (!told_.emplace(error.errorCode, error.requestCode, error.minorCode).second)
        return std::nullopt;
    std::ostringstream line;
    line << "zarvok: X error " << error.errorCode;
    if (!error.errorName.empty()) line << " (" << error.errorName << ")";
    line << " in request " << error.requestCode << "." << error.minorCode;
    if (!error.requestName.empty()) line << " (" << error.requestName << ")";
    line << " about 0x" << std::hex << error.resource << "; the game goes on";
    return line.str();
}

namespace {

// The policy the handler applies. The handler runs on whichever thread reads the error from a
// connection, SDL's helper threads among them; it is never destroyed, as errors may still come
// while the program ends.
struct SharedPolicy {
    std::mutex mutex;
    X11ErrorPolicy policy;
};

SharedPolicy& sharedPolicy() {
    static SharedPolicy* shared = new SharedPolicy;
    return *shared;
}

// Xlib's names for an error and a request: "BadWindow (invalid Window parameter)", "X_SendEvent".
// Neither asks the server anything, so they may be called inside the handler.
X11ErrorFacts factsOf(Display* display, const XErrorEvent& event) {
    X11ErrorFacts facts;
    facts.resource = event.resourceid;
    facts.errorCode = event.error_code;
    facts.requestCode = event.request_code;
    facts.minorCode = event.minor_code;
    char text[256] = "";
    XGetErrorText(display, event.error_code, text, sizeof text);
    facts.errorName = text;
    text[0] = '\0';
    XGetErrorDatabaseText(display, "XRequest", std::to_string(event.request_code).c_str(), "", text,
                          sizeof text);
    facts.requestName = text;
    return facts;
}

int handleXError(Display* display, XErrorEvent* event) {
    const X11ErrorFacts facts = factsOf(display, *event);
    SharedPolicy& shared = sharedPolicy();
    std::lock_guard lock(shared.mutex);
    if (const std::optional<std::string> line = shared.policy.lineFor(facts))
        std::cerr << *line << std::endl;
    return 0;
}

} // namespace

void installX11ErrorHandler() {
    XSetErrorHandler(handleXError);
}

void x11WindowDestroyed(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    SharedPolicy& shared = sharedPolicy();
    std::lock_guard lock(shared.mutex);
    shared.policy.windowDestroyed(info.info.x11.window);
}

} // namespace zarvok
