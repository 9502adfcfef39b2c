#pragma once
// X errors never end the program. Xlib's own handler ends the process on any error, and requests
// about a window can still be on their way to the server when the window goes: SDL wakes its
// waiting loop with a message to the newest window, our error box's, sent on a connection of its
// own, and the box may be destroyed before the server reads it. Our handler passes over errors
// about windows the game destroyed and tells of any other kind of error once.
#include <SDL.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace zarvok {

// What an X error says, with the names Xlib gives its error and request codes (empty when it has
// none).
struct X11ErrorFacts {
    unsigned long resource = 0;
    int errorCode = 0;
    int requestCode = 0;
    int minorCode = 0;
    std::string errorName;
    std::string requestName;
};

// Which X errors are told on stderr, and in what words.
class X11ErrorPolicy {
  public:
    // The destroyed windows remembered; errors about one arrive soon after it goes.
    static constexpr std::size_t RememberedWindows = 256;

    void windowDestroyed(unsigned long window);
    // The line for stderr, or none: for an error about a window the game destroyed, or for a
    // kind of error (the error, request and minor codes) already told.
    std::optional<std::string> lineFor(const X11ErrorFacts& error);

  private:
    std::deque<unsigned long> destroyed_;
    std::set<std::tuple<int, int, int>> told_;
};

// Makes ours the process's X error handler. Called before SDL opens its connections, ours is the
// handler SDL puts back when it quits; called again once SDL's video runs, ours stands in place
// of SDL's own, which passes every error on to the handler it found. SDL's brief handlers of its
// own put back whichever handler was in force.
void installX11ErrorHandler();

// Remembers the X window of an SDL window that is about to be destroyed; nothing off X11.
void x11WindowDestroyed(SDL_Window* window);

} // namespace zarvok
