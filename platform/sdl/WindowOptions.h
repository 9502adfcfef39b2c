#pragma once

namespace zarvok {

// How the window opens, from the command line.
struct WindowOptions {
    bool fullscreen = false;
    int scale = 0; // the window at this many times the picture's size; 0: its own choice
};

} // namespace zarvok
