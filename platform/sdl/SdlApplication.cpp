#include "platform/sdl/SdlApplication.h"
#include "platform/TimerSchedule.h"
#include "platform/WindowLayout.h"
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>

namespace zarvok {

namespace {

// How long after the error box closes a loss of focus is still taken as the box's doing. SDL
// reports a focus change only once it has lasted 200 ms.
constexpr Uint64 ErrorBoxFocusGraceMs = 1000;
constexpr Uint64 FramesPerSecond = 60;
// A display at least this dense, in dots per inch, counts as HiDPI: the window opens at twice its
// size there, so the picture looks as large as on an ordinary screen and stays sharp.
constexpr float DenseDisplayDpi = 144.0f;
constexpr int DenseDisplayScale = 2;

// An SDL surface over a picture's pixels (0x00RRGGBB); the pixels must outlive it.
SDL_Surface* wrapPixels(const std::uint32_t* pixels, int width, int height) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), width, height, 32,
                                              width * 4, SDL_PIXELFORMAT_RGB888);
}

// Paints the window black around the picture.
void fillMargins(SDL_Surface* target, const PictureLayout& layout) {
    const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
    const int right = layout.x + layout.width;
    const int bottom = layout.y + layout.height;
    const SDL_Rect margins[] = {
        {0, 0, target->w, layout.y},
        {0, bottom, target->w, target->h - bottom},
        {0, layout.y, layout.x, layout.height},
        {right, layout.y, target->w - right, layout.height},
    };
    for (const SDL_Rect& margin : margins) {
        if (margin.w > 0 && margin.h > 0) SDL_FillRect(target, &margin, black);
    }
}

// The usable area of a display that is dense enough for the doubled window and has room for it.
std::optional<SDL_Rect> roomOnDenseDisplay(int display, int width, int height) {
    float horizontalDpi = 0.0f;
    float verticalDpi = 0.0f;
    SDL_Rect usable{};
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &horizontalDpi, &verticalDpi) != 0 ||
        SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        return std::nullopt;
    }
    const bool dense = std::min(horizontalDpi, verticalDpi) >= DenseDisplayDpi;
    const bool roomy =
        usable.w >= DenseDisplayScale * width && usable.h >= DenseDisplayScale * height;
    if (!dense || !roomy) return std::nullopt;
    return usable;
}

// Opens the hidden window at twice its size on a dense display, moved in where it would reach
// past the usable area.
void doubleOnDenseDisplay(SDL_Window* window, const TForm& form) {
    const std::optional<SDL_Rect> usable = roomOnDenseDisplay(
        SDL_GetWindowDisplayIndex(window), form.ClientWidth(), form.ClientHeight());
    if (!usable) return;
    const int width = DenseDisplayScale * form.ClientWidth();
    const int height = DenseDisplayScale * form.ClientHeight();
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, std::clamp(form.Left, usable->x, usable->x + usable->w - width),
                          std::clamp(form.Top, usable->y, usable->y + usable->h - height));
}

// Where the form's picture sits in the window now.
PictureLayout currentLayout(SDL_Window* window, const TForm& form) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return fitPicture(width, height, form.ClientWidth(), form.ClientHeight());
}

} // namespace

struct SdlApplication::Impl {
    explicit Impl(SdlApplication& owner) : errors(owner) {}

    ErrorReporter& errors;
    SDL_Window* window = nullptr;
    TForm* form = nullptr;
    Picture icon;
    bool shown = false;
    bool quit = false;
    bool paintPending = false;
    TimerSchedule timer;
    Uint64 lastPacedFrame = 0;
    Uint64 ignoreFocusLossUntil = 0;

    void createWindow();
    void applyIcon();
    void present();
    void pace();
    void runFormHandler(const std::function<void()>& handler);
    bool finished() const { return quit || form->Closed(); }
    void eventLoop();
    void waitForWork();
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void keyDown(const SDL_KeyboardEvent& event);
    void mouseDown(const SDL_MouseButtonEvent& event);
    void focusLost();
};

void SdlApplication::Impl::createWindow() {
    window = SDL_CreateWindow(form->Caption.c_str(), form->Left, form->Top, form->ClientWidth(),
                              form->ClientHeight(), SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        throw NoDisplayError(std::string("cannot open a window: ") + SDL_GetError());
    }
    doubleOnDenseDisplay(window, *form);
    applyIcon();
    // The game reads key presses only: no text input, no key releases, no pointer motion.
    SDL_StopTextInput();
    SDL_EventState(SDL_KEYUP, SDL_IGNORE);
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
}

void SdlApplication::Impl::applyIcon() {
    if (icon.width <= 0 || icon.height <= 0) return;
    SDL_Surface* surface = wrapPixels(icon.pixels.data(), icon.width, icon.height);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

void SdlApplication::Impl::present() {
    if (!window || !form) return;
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target || target->w <= 0 || target->h <= 0) return;
    const PictureLayout layout =
        fitPicture(target->w, target->h, form->ClientWidth(), form->ClientHeight());
    SDL_Surface* picture =
        wrapPixels(form->Canvas.pixelData().data(), form->Canvas.Width(), form->Canvas.Height());
    if (!picture) return;
    fillMargins(target, layout);
    SDL_Rect place{layout.x, layout.y, layout.width, layout.height};
    SDL_BlitScaled(picture, nullptr, target, &place);
    SDL_FreeSurface(picture);
    SDL_UpdateWindowSurface(window);
}

void SdlApplication::Impl::pace() {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 target = lastPacedFrame + frequency / FramesPerSecond;
    Uint64 now = SDL_GetPerformanceCounter();
    if (lastPacedFrame == 0 || now >= target) {
        lastPacedFrame = now;
        return;
    }
    while (now < target) {
        // Keep the window system answered; the events wait in the queue.
        SDL_PumpEvents();
        const Uint64 remainingMs = (target - now) * 1000 / frequency;
        SDL_Delay(Uint32(std::max<Uint64>(1, remainingMs)));
        now = SDL_GetPerformanceCounter();
    }
    lastPacedFrame = target;
}

void SdlApplication::Impl::runFormHandler(const std::function<void()>& handler) {
    runHandler(handler, errors);
    present();
    timer.update(form->FormTimer(), SDL_GetTicks64());
}

void SdlApplication::Impl::eventLoop() {
    while (!finished()) {
        waitForWork();
        SDL_Event event;
        while (!finished() && SDL_PollEvent(&event)) handle(event);
        if (finished()) break;
        if (paintPending) {
            paintPending = false;
            runFormHandler([this] { form->FormPaint(); });
        } else if (timer.due(SDL_GetTicks64())) {
            timer.fired(SDL_GetTicks64());
            TTimer* formTimer = form->FormTimer();
            runFormHandler([formTimer] {
                if (formTimer && formTimer->OnTimer) formTimer->OnTimer();
            });
        }
    }
}

// Sleeps until an event arrives or the timer falls due; returns at once when a paint waits.
void SdlApplication::Impl::waitForWork() {
    if (paintPending) return;
    const int timeout = timer.waitMs(SDL_GetTicks64());
    if (timeout == 0) return;
    SDL_Event event;
    const int got = timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout);
    if (got) handle(event);
}

void SdlApplication::Impl::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: quit = true; break;
    case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
    case SDL_KEYDOWN: keyDown(event.key); break;
    case SDL_MOUSEBUTTONDOWN: mouseDown(event.button); break;
    default: break;
    }
}

void SdlApplication::Impl::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: quit = true; break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED: paintPending = true; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: present(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: ignoreFocusLossUntil = 0; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focusLost(); break;
    default: break;
    }
}

void SdlApplication::Impl::keyDown(const SDL_KeyboardEvent& event) {
    const std::optional<std::uint16_t> code = virtualKey(event.keysym.sym);
    if (!code) return;
    std::uint16_t key = *code;
    runFormHandler([this, &key] { form->FormKeyDown(key); });
}

void SdlApplication::Impl::mouseDown(const SDL_MouseButtonEvent& event) {
    int x = 0;
    int y = 0;
    if (!currentLayout(window, *form).toPicture(event.x, event.y, x, y)) return;
    const int button = toolkitButton(event.button);
    runFormHandler([this, button, x, y] { form->FormMouseDown(button, x, y); });
}

// Focus that went to another window deactivates the form; focus taken by our own error box
// does not.
void SdlApplication::Impl::focusLost() {
    if (ignoreFocusLossUntil != 0 && SDL_GetTicks64() < ignoreFocusLossUntil) return;
    runFormHandler([this] { form->FormDeactivate(); });
}

SdlApplication::SdlApplication() : impl_(std::make_unique<Impl>(*this)) {
    // The window surface keeps memory low; no GL renderer behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw NoDisplayError(std::string("cannot open a window: no display (") + SDL_GetError() +
                             ")");
    }
}

SdlApplication::~SdlApplication() {
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_Quit();
}

void SdlApplication::setIcon(const Picture& icon) {
    impl_->icon = icon;
}

int SdlApplication::run(TForm& form) {
    Impl& self = *impl_;
    self.form = &form;
    self.createWindow();
    self.runFormHandler([&form] { form.FormCreate(); });
    if (form.Closed()) return 0;
    SDL_ShowWindow(self.window);
    self.shown = true;
    // The first paint after start-up.
    self.paintPending = true;
    self.eventLoop();
    return 0;
}

void SdlApplication::presentPacedFrame() {
    impl_->present();
    impl_->pace();
}

void SdlApplication::showError(const std::string& message) {
    std::cerr << "zarvok: " << message << std::endl;
    Impl& self = *impl_;
    SDL_Window* parent = self.shown ? self.window : nullptr;
    const bool hadFocus = parent && (SDL_GetWindowFlags(parent) & SDL_WINDOW_INPUT_FOCUS) != 0;
    const char* title = self.form ? self.form->ErrorBoxTitle.c_str() : "Error";
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, message.c_str(), parent);
    // The focus changes that the box caused reach the loop only now: they do not deactivate.
    self.ignoreFocusLossUntil = SDL_GetTicks64() + ErrorBoxFocusGraceMs;
    if (hadFocus) SDL_RaiseWindow(parent);
}

} // namespace zarvok
