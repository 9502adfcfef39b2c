#pragma once
// The game window's own side of its X11 connection, when SDL runs on X11. Through it the picture
// goes to the server as plain image requests, all of one present in one write, and the loop
// sleeps on the connection itself: SDL's window surface copies every update into shared memory
// and then waits for the server's answer, and SDL's wait reads the connection many times over on
// every wake.
#include "core/toolkit/PixelArea.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace zarvok {

// Settings for the X11 connection that SDL's video start opens, and our X error handler; call it
// before that.
void prepareX11Connection();

class X11Window {
  public:
    // The window's X11 side, or none when SDL does not run on X11 or when the window's pixels are
    // not 32-bit words in the picture's own 0x00RRGGBB order.
    static std::unique_ptr<X11Window> attach(SDL_Window* window);
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // Sends areas of a picture (0x00RRGGBB, width x height, rows of pitch pixels) to the same
    // place in the window, clipped to the picture, and flushes them to the server.
    void put(const std::uint32_t* pixels, int width, int height, int pitch,
             const std::vector<PixelArea>& areas);
    // The same for a window that shows the picture at a whole multiple of its size from its
    // top-left corner: each area goes to factor times its place, each pixel a factor by factor
    // square.
    void putScaled(const std::uint32_t* pixels, int width, int height, int factor,
                   const std::vector<PixelArea>& areas);
    // Sleeps until the connection has input, for at most timeoutMs (-1: no limit). Returns
    // whether the wake may have brought events: input, or a signal that SDL turns into one.
    bool waitForInput(int timeoutMs);

  private:
    struct Impl;
    explicit X11Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace zarvok
