#include "backends/sdl/SdlClipboard.h"

#include <SDL.h>

namespace zarvok {

ClipboardPut SdlClipboard::putText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        return {ClipboardPut::Outcome::Failed,
                std::string("the desktop's clipboard refused it (") + SDL_GetError() + ")"};
    return {ClipboardPut::Outcome::Copied, {}};
}

ClipboardText SdlClipboard::takeText() {
    // SDL gives an empty text, never none, when the clipboard holds no text or cannot be read.
    char* held = SDL_GetClipboardText();
    std::string text = held ? held : "";
    SDL_free(held);
    if (text.empty()) return {false, {}, "the clipboard holds no text"};
    return {true, std::move(text), {}};
}

} // namespace zarvok
