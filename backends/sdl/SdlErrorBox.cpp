#include "backends/sdl/SdlErrorBox.h"

#include "backends/common/ErrorBox.h"
#include "backends/common/WindowPlacement.h"
#include "backends/sdl/SdlText.h"
#include "backends/sdl/X11Errors.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace zarvok {

namespace {

// How often the box's loop looks for a request to quit that arrived as a signal: SDL turns
// SIGTERM into a quit event only when it next reads its events.
constexpr int SignalCheckMs = 100;

enum class Step { Stay, Dismiss, Quit };

bool isInput(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTEDITING:
    case SDL_TEXTINPUT:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_MOUSEMOTION: return true;
    default: return false;
    }
}

// The window an event belongs to; 0 for events of the whole program.
Uint32 windowOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTEDITING: return event.edit.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    default: return 0;
    }
}

bool dismissKey(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE || key == SDLK_SPACE;
}

// Centred over the parent, or on the first display, and kept on the display.
ScreenRect boxPlace(SDL_Window* parent, int width, int height) {
    const int display = parent ? std::max(0, SDL_GetWindowDisplayIndex(parent)) : 0;
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = {0, 0, width, height};
    ScreenRect over{usable.x, usable.y, usable.w, usable.h};
    if (parent) {
        SDL_GetWindowPosition(parent, &over.x, &over.y);
        SDL_GetWindowSize(parent, &over.width, &over.height);
    }
    const ScreenRect centred{over.x + (over.width - width) / 2, over.y + (over.height - height) / 2,
                             width, height};
    return placeWindow(centred, {usable.x, usable.y, usable.w, usable.h});
}

// One open box: its window, its picture and the state of its button.
class OpenBox {
  public:
    OpenBox(const std::string& title, const std::string& message, SDL_Window* parent,
            TextRenderer& text)
        : picture_(message, text), canvas_(picture_.width(), picture_.height(), text) {
        const ScreenRect place = boxPlace(parent, picture_.width(), picture_.height());
        window_ = SDL_CreateWindow(title.c_str(), place.x, place.y, place.width, place.height,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR);
        if (!window_) return;
        // Window managers keep a transient box above its window and centre it there.
        if (parent) SDL_SetWindowModalFor(window_, parent);
        SDL_ShowWindow(window_);
        takeFocus();
        redraw();
    }
    ~OpenBox() {
        if (!window_) return;
        x11WindowDestroyed(window_);
        SDL_DestroyWindow(window_);
    }
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;

    bool opened() const { return window_ != nullptr; }

    // In front, with the keyboard: a box is answered before its window. A box that is closing
    // is left alone: the requests would reach the server after the window is gone.
    void takeFocus() {
        if (closing_) return;
        SDL_RaiseWindow(window_);
        SDL_SetWindowInputFocus(window_);
    }
    Uint32 id() const { return SDL_GetWindowID(window_); }

    // From here on the box is neither raised nor focused.
    void startClosing() { closing_ = true; }

    Step handle(const SDL_Event& event) {
        switch (event.type) {
        case SDL_WINDOWEVENT: return windowEvent(event.window);
        case SDL_KEYDOWN: return dismissKey(event.key.keysym.sym) ? Step::Dismiss : Step::Stay;
        case SDL_MOUSEBUTTONDOWN: return buttonDown(event.button);
        case SDL_MOUSEBUTTONUP: return buttonUp(event.button);
        default: return Step::Stay;
        }
    }

  private:
    Step windowEvent(const SDL_WindowEvent& event) {
        if (event.event == SDL_WINDOWEVENT_CLOSE) return Step::Dismiss;
        if (event.event == SDL_WINDOWEVENT_EXPOSED || event.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            redraw();
        return Step::Stay;
    }

    Step buttonDown(const SDL_MouseButtonEvent& event) {
        if (event.button != SDL_BUTTON_LEFT || !picture_.onOkButton(event.x, event.y))
            return Step::Stay;
        pressed_ = true;
        redraw();
        return Step::Stay;
    }

    // A click is a press and a release both on the button.
    Step buttonUp(const SDL_MouseButtonEvent& event) {
        if (event.button != SDL_BUTTON_LEFT || !pressed_) return Step::Stay;
        pressed_ = false;
        if (picture_.onOkButton(event.x, event.y)) return Step::Dismiss;
        redraw();
        return Step::Stay;
    }

    void redraw() {
        picture_.draw(canvas_, pressed_);
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target) return;
        const std::vector<std::uint32_t>& pixels = canvas_.pixelData();
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(pixels.data()), canvas_.Width(), canvas_.Height(), 32,
            canvas_.Width() * 4, SDL_PIXELFORMAT_RGB888);
        if (!source) return;
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
        SDL_UpdateWindowSurface(window_);
    }

    ErrorBoxPicture picture_;
    TCanvas canvas_;
    SDL_Window* window_ = nullptr;
    bool pressed_ = false;
    bool closing_ = false;
};

// Input that waited for other windows when the box opened; it is handed back when it closes,
// as keys typed ahead reach a window after a box that came before them.
class HeldInput {
  public:
    void hold(const SDL_Event& event) { events_.push_back(event); }
    ~HeldInput() {
        if (!events_.empty())
            SDL_PeepEvents(events_.data(), int(events_.size()), SDL_ADDEVENT, 0, 0);
    }

  private:
    std::vector<SDL_Event> events_;
};

// All events that wait in SDL's queue now.
std::vector<SDL_Event> takeQueuedEvents() {
    SDL_PumpEvents();
    std::vector<SDL_Event> events;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
        events.push_back(event);
    return events;
}

} // namespace

SdlErrorBox::SdlErrorBox() = default;
SdlErrorBox::~SdlErrorBox() = default;

TextRenderer* SdlErrorBox::text() {
    if (!text_ && !textFailed_) {
        try {
            text_ = std::make_unique<SdlTextRenderer>();
        } catch (const std::exception&) {
            textFailed_ = true;
        }
    }
    return text_.get();
}

SdlErrorBox::Outcome SdlErrorBox::show(const std::string& title, const std::string& message,
                                       SDL_Window* parent,
                                       const OtherWindowEvent& otherWindowEvent) {
    TextRenderer* renderer = text();
    if (!renderer) return Outcome::Unavailable;
    HeldInput held;
    std::vector<SDL_Event> waiting = takeQueuedEvents();
    OpenBox box(title, message, parent, *renderer);
    if (!box.opened()) {
        for (SDL_Event event : waiting) SDL_PushEvent(&event);
        return Outcome::Unavailable;
    }
    auto step = [&](const SDL_Event& event, bool queuedBefore) {
        if (event.type == SDL_QUIT) return Step::Quit;
        const Uint32 window = windowOf(event);
        if (window == box.id()) return box.handle(event);
        if (isInput(event)) {
            if (queuedBefore) held.hold(event);
            return Step::Stay;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            box.takeFocus();
        return otherWindowEvent(event) ? Step::Stay : Step::Quit;
    };
    Step outcome = Step::Stay;
    for (const SDL_Event& event : waiting) {
        if (outcome == Step::Stay) outcome = step(event, true);
    }
    while (outcome == Step::Stay) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, SignalCheckMs)) outcome = step(event, false);
    }
    box.startClosing();
    if (outcome == Step::Quit) return Outcome::Quit;
    if (parent) {
        SDL_SetWindowInputFocus(parent);
        SDL_RaiseWindow(parent);
    }
    return Outcome::Dismissed;
}

} // namespace zarvok
