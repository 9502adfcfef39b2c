#pragma once
// The game's own error box in a window of its own beside the game's window: drawn with the
// toolkit's canvas and SDL2_ttf, so it needs no X core fonts and shows on Wayland too, and run
// by our own loop, so the program still answers its window and a request to quit while it is
// open.
#include "core/services/Services.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

namespace zarvok {

class SdlErrorBox {
  public:
    enum class Outcome {
        Dismissed,   // the player closed it: OK, Enter, Esc, Space or the close button
        Quit,        // the program was asked to end while it was open
        Unavailable, // it could not be shown (no font, no window)
    };

    // What an event of another window means while the box is open; false asks the program to
    // end. Input to other windows never gets here: the box is modal.
    using OtherWindowEvent = std::function<bool(const SDL_Event&)>;

    SdlErrorBox();
    ~SdlErrorBox();
    SdlErrorBox(const SdlErrorBox&) = delete;
    SdlErrorBox& operator=(const SdlErrorBox&) = delete;

    // Shows the box, centred over the parent window when there is one, and waits until it
    // closes. Keys and clicks that waited for the parent when the box opened reach it after
    // the box closes; on closing, the box hands the focus back to the parent.
    Outcome show(const std::string& title, const std::string& message, SDL_Window* parent,
                 const OtherWindowEvent& otherWindowEvent);

  private:
    TextRenderer* text();

    std::unique_ptr<TextRenderer> text_;
    bool textFailed_ = false;
};

} // namespace zarvok
