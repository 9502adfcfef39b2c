#include "backends/sdl/SdlWindow.h"
#include "backends/common/WindowLayout.h"
#include "backends/common/WindowPlacement.h"
#include "backends/sdl/SdlClipboard.h"
#include "backends/sdl/SdlDisplay.h"
#include "backends/sdl/SdlErrorBox.h"
#include "backends/sdl/SdlGamepad.h"
#include "backends/sdl/SdlInput.h"
#include "backends/sdl/SdlPresent.h"
#include "backends/sdl/SdlWindowMode.h"
#include "backends/sdl/X11Window.h"
#include "core/toolkit/PixmapFile.h"

#include <SDL.h>

#include <optional>
#include <utility>

namespace zarvok {

namespace {

// How often a running game on X11 lets SDL look for signals and controllers.
constexpr Uint64 PumpIntervalMs = 100;

ScreenRect usableArea(SDL_Window* window) {
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return {};
    return {usable.x, usable.y, usable.w, usable.h};
}

// Opens the hidden window at twice its size on a dense display with room for it.
void scaleForDisplay(SDL_Window* window, const TForm& form) {
    const ScreenRect usable = usableArea(window);
    const int scale = openingScale(form.ClientWidth(), form.ClientHeight(),
                                   displayDpi(window).value_or(0.0f), usable);
    if (usable.width > 0 && scale != 1)
        SDL_SetWindowSize(window, scale * form.ClientWidth(), scale * form.ClientHeight());
}

// Puts the window's frame at the form's place when it fits there, else where it fits on the
// usable area of its display. The frame's size is known only once the window is shown.
void keepOnDisplay(SDL_Window* window, const TForm& form) {
    const ScreenRect usable = usableArea(window);
    if (usable.width <= 0) return;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const ScreenRect placed =
        placeWindow({form.Left, form.Top, width + left + right, height + top + bottom}, usable);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    if (x != placed.x + left || y != placed.y + top)
        SDL_SetWindowPosition(window, placed.x + left, placed.y + top);
}

} // namespace

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    const TForm* form = nullptr;
    Picture icon;
    bool shown = false;
    SDL_Surface* lastTarget = nullptr;
    SdlErrorBox errorBox;
    SdlClipboard clipboard;
    WindowOptions windowOptions;
    FullscreenSwitch fullscreen;
    // Started after the first picture: finding controllers need not delay it.
    std::unique_ptr<SdlGamepads> gamepads;
    // On X11: the window's own connection side, and the window-sized picture it sends from when
    // the window has margins or a fractional scale.
    std::unique_ptr<X11Window> x11;
    SDL_Surface* scaledPicture = nullptr;
    Uint64 lastPump = 0;

    void createWindow();
    void applyIcon();
    void presentThroughX11(const TCanvas& canvas, bool whole, const std::vector<PixelArea>& areas);
    void presentThroughSurface(const TCanvas& canvas, bool whole,
                               const std::vector<PixelArea>& areas);
    void wait(int timeout);
    void waitOnX11(int timeout);
    void pump();
    void translate(const SDL_Event& event, EventSink& sink);
    void translateWindowEvent(const SDL_WindowEvent& event, EventSink& sink);
    void translateKey(const SDL_KeyboardEvent& event, EventSink& sink);
    void translateClick(const SDL_MouseButtonEvent& event, EventSink& sink);
    std::optional<FormEvent> translateMotion(const SDL_MouseMotionEvent& event) const;
    bool toPicture(int windowX, int windowY, FormEvent& event) const;
};

void SdlWindow::Impl::createWindow() {
    window = SDL_CreateWindow(form->Caption.c_str(), form->Left, form->Top, form->ClientWidth(),
                              form->ClientHeight(), SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        throw NoDisplayError(std::string("cannot open a window: ") + SDL_GetError());
    }
    scaleForDisplay(window, *form);
    // The picture is never scaled below its own size.
    SDL_SetWindowMinimumSize(window, form->ClientWidth(), form->ClientHeight());
    keepOnDisplay(window, *form);
    applyWindowOptions(window, windowOptions, form->ClientWidth(), form->ClientHeight(),
                       fullscreen);
    applyIcon();
    // The forms read key presses only: no text input, no key releases. The pointer's motion
    // counts only with a button held (a drag).
    SDL_StopTextInput();
    SDL_EventState(SDL_KEYUP, SDL_IGNORE);
}

void SdlWindow::Impl::applyIcon() {
    if (icon.width <= 0 || icon.height <= 0) return;
    SDL_Surface* surface = wrapPixels(icon.pixels.data(), icon.width, icon.height);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

void SdlWindow::Impl::presentThroughX11(const TCanvas& canvas, bool whole,
                                        const std::vector<PixelArea>& areas) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const PictureLayout layout = fitPicture(width, height, canvas.Width(), canvas.Height());
    if (layout.x == 0 && layout.y == 0 && layout.width == width && layout.height == height &&
        layout.wholeFactor()) {
        // The window is the picture at its own size or a whole multiple of it: the canvas's
        // pixels are sent as they are, or scaled on the way out.
        const int factor = layout.width / canvas.Width();
        const std::vector<PixelArea> sent =
            whole ? std::vector<PixelArea>{{0, 0, canvas.Width(), canvas.Height()}} : areas;
        if (factor == 1)
            x11->put(canvas.pixelData().data(), width, height, width, sent);
        else
            x11->putScaled(canvas.pixelData().data(), canvas.Width(), canvas.Height(), factor,
                           sent);
        return;
    }
    // Margins or a fractional scale: drawn into a window-sized picture, which is sent.
    if (!scaledPicture || scaledPicture->w != width || scaledPicture->h != height) {
        SDL_FreeSurface(scaledPicture);
        scaledPicture =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        if (!scaledPicture) return;
        whole = true;
    }
    std::vector<PixelArea> updated;
    for (const SDL_Rect& rect : drawPicture(scaledPicture, layout, canvas, whole, areas))
        updated.push_back({rect.x, rect.y, rect.x + rect.w, rect.y + rect.h});
    x11->put(static_cast<const std::uint32_t*>(scaledPicture->pixels), width, height,
             scaledPicture->pitch / 4, updated);
}

void SdlWindow::Impl::presentThroughSurface(const TCanvas& canvas, bool whole,
                                            const std::vector<PixelArea>& areas) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target || target->w <= 0 || target->h <= 0) return;
    const PictureLayout layout = fitPicture(target->w, target->h, canvas.Width(), canvas.Height());
    const std::vector<SDL_Rect> updated =
        drawPicture(target, layout, canvas, whole || target != lastTarget, areas);
    if (!updated.empty()) SDL_UpdateWindowSurfaceRects(window, updated.data(), int(updated.size()));
    lastTarget = target;
}

// Sleeps until an event arrives or the timeout passes; the events stay in SDL's queue.
void SdlWindow::Impl::wait(int timeout) {
    // On X11 the loop sleeps on the connection itself, unless a controller needs SDL's polling.
    if (x11 && SDL_NumJoysticks() == 0) {
        waitOnX11(timeout);
        return;
    }
    SDL_WaitEventTimeout(nullptr, timeout);
}

// SDL's pump reads the connection and also turns a SIGTERM or SIGINT that arrived since into
// SDL_QUIT. The loop pumps when the connection brings input, and otherwise at least every
// PumpIntervalMs and before a wait without end, so a signal ends the game within that time
// while a running game wakes once per timer event.
void SdlWindow::Impl::waitOnX11(int timeout) {
    const Uint64 now = SDL_GetTicks64();
    if (timeout <= 0 || now - lastPump >= PumpIntervalMs) pump();
    if (timeout == 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    if (x11->waitForInput(timeout)) pump();
}

void SdlWindow::Impl::pump() {
    SDL_PumpEvents();
    lastPump = SDL_GetTicks64();
}

void SdlWindow::Impl::translate(const SDL_Event& event, EventSink& sink) {
    switch (event.type) {
    case SDL_QUIT: sink.post(FormEvent{FormEvent::Kind::Quit}); break;
    case SDL_WINDOWEVENT: translateWindowEvent(event.window, sink); break;
    case SDL_KEYDOWN: translateKey(event.key, sink); break;
    case SDL_MOUSEBUTTONDOWN: translateClick(event.button, sink); break;
    default:
        if (gamepads)
            if (const std::optional<FormEvent> key = gamepads->translate(event)) sink.post(*key);
        break;
    }
}

void SdlWindow::Impl::translateWindowEvent(const SDL_WindowEvent& event, EventSink& sink) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: sink.post(FormEvent{FormEvent::Kind::Close}); break;
    case SDL_WINDOWEVENT_EXPOSED: sink.post(FormEvent{FormEvent::Kind::Expose}); break;
    case SDL_WINDOWEVENT_RESTORED: sink.post(FormEvent{FormEvent::Kind::Paint}); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: sink.post(FormEvent{FormEvent::Kind::Resize}); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: sink.post(FormEvent{FormEvent::Kind::FocusLost}); break;
    default: break;
    }
}

void SdlWindow::Impl::translateKey(const SDL_KeyboardEvent& event, EventSink& sink) {
    if (isWindowModeKey(event)) fullscreen.toggle(window);
    if (const std::optional<std::uint16_t> code = virtualKey(event.keysym)) {
        FormEvent key{FormEvent::Kind::Key};
        key.key = *code;
        key.shift = heldShift(event.keysym.mod);
        sink.post(key);
    }
}

void SdlWindow::Impl::translateClick(const SDL_MouseButtonEvent& event, EventSink& sink) {
    FormEvent click{FormEvent::Kind::Click};
    click.button = toolkitButton(event.button);
    if (toPicture(event.x, event.y, click)) sink.post(click);
}

// A motion with a button held over the picture is a drag; any other is none.
std::optional<FormEvent> SdlWindow::Impl::translateMotion(const SDL_MouseMotionEvent& event) const {
    const std::optional<int> button = dragButton(event.state);
    if (!button) return std::nullopt;
    FormEvent drag{FormEvent::Kind::Drag};
    drag.button = *button;
    if (!toPicture(event.x, event.y, drag)) return std::nullopt;
    return drag;
}

// Puts a point of the window into the event in picture pixels; false off the picture.
bool SdlWindow::Impl::toPicture(int windowX, int windowY, FormEvent& event) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const PictureLayout layout =
        fitPicture(width, height, form->ClientWidth(), form->ClientHeight());
    return layout.toPicture(windowX, windowY, event.x, event.y);
}

void SdlWindow::prepareProcess() {
    prepareX11Connection();
    noMessageBusLaunch();
}

SdlWindow::SdlWindow() : impl_(std::make_unique<Impl>()) {
    // The window surface keeps memory low; no GL renderer behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The close button is the form's to answer (the level editor asks before it loses changes);
    // SDL_QUIT then means a signal, which no form refuses.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that gives the window the focus counts, as it does on Windows: SDL drops a click
    // that comes within 10 ms of the focus, so the first click into the editor or on a panel
    // strip was lost at random.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw NoDisplayError(noDisplayMessage(SDL_GetError()));
    if (const std::optional<std::string> unseen = unseenDisplay()) {
        SDL_Quit();
        throw NoDisplayError(noDisplayMessage(*unseen));
    }
}

SdlWindow::~SdlWindow() {
    impl_->gamepads.reset();
    impl_->x11.reset();
    SDL_FreeSurface(impl_->scaledPicture);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_Quit();
}

void SdlWindow::setIcon(const Picture& icon) {
    impl_->icon = icon;
}

void SdlWindow::setWindowOptions(const WindowOptions& options) {
    impl_->windowOptions = options;
}

// A second form (the level editor's play-test, and the editor again after it) takes over the
// window that is open.
void SdlWindow::openWindow(const TForm& form) {
    impl_->form = &form;
    if (impl_->window) {
        SDL_SetWindowTitle(impl_->window, form.Caption.c_str());
        return;
    }
    impl_->createWindow();
    impl_->x11 = X11Window::attach(impl_->window);
}

void SdlWindow::showWindow() {
    SDL_ShowWindow(impl_->window);
    // The window manager's frame is known once SDL has read the events of the mapping.
    SDL_PumpEvents();
    keepOnDisplay(impl_->window, *impl_->form);
    impl_->shown = true;
}

void SdlWindow::setCaption(const std::string& caption) {
    SDL_SetWindowTitle(impl_->window, caption.c_str());
}

std::uint64_t SdlWindow::nowUs() {
    return ticksToMicroseconds(SDL_GetPerformanceCounter(), SDL_GetPerformanceFrequency());
}

// The motions of one burst are one drag, to their last point: the form paints the line to it.
void SdlWindow::waitForEvents(int timeoutMs, EventSink& sink) {
    impl_->wait(timeoutMs);
    SDL_Event event;
    std::optional<FormEvent> drag;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (event.type == SDL_MOUSEMOTION) {
            if (const std::optional<FormEvent> moved = impl_->translateMotion(event.motion))
                drag = moved;
            continue;
        }
        if (drag) sink.post(*std::exchange(drag, std::nullopt));
        impl_->translate(event, sink);
    }
    if (drag) sink.post(*drag);
}

void SdlWindow::present(const TCanvas& canvas, const std::vector<PixelArea>& areas, bool whole) {
    if (!impl_->window || !impl_->shown) return;
    if (impl_->x11)
        impl_->presentThroughX11(canvas, whole, areas);
    else
        impl_->presentThroughSurface(canvas, whole, areas);
}

Clipboard& SdlWindow::clipboard() {
    return impl_->clipboard;
}

bool SdlWindow::hasFocus() {
    SDL_PumpEvents();
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// The game's own box; while it is open, the game's window shows its picture again when
// uncovered or resized, and its close button ends the program.
BoxOutcome SdlWindow::showBox(const std::string& title, const std::string& message,
                              EventSink& sink) {
    SDL_Window* parent = impl_->shown ? impl_->window : nullptr;
    const SdlErrorBox::Outcome outcome =
        impl_->errorBox.show(title, message, parent, [this, &sink](const SDL_Event& event) {
            impl_->translate(event, sink);
            return !sink.endRequested();
        });
    if (outcome == SdlErrorBox::Outcome::Unavailable)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), parent);
    return outcome == SdlErrorBox::Outcome::Quit ? BoxOutcome::Quit : BoxOutcome::Dismissed;
}

void SdlWindow::firstPictureShown() {
    if (!impl_->gamepads) impl_->gamepads = std::make_unique<SdlGamepads>();
}

// For checking what the window showed against what the game drew.
void SdlWindow::loopEnded(const TForm& form) {
    if (const char* path = SDL_getenv("ZARVOK_SAVE_PICTURE")) writePixmap(form.Canvas, path);
}

} // namespace zarvok
