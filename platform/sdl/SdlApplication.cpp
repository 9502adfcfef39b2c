#include "platform/sdl/SdlApplication.h"
#include "platform/BoxAftermath.h"
#include "platform/PixmapFile.h"
#include "platform/ShownPicture.h"
#include "platform/TimerSchedule.h"
#include "platform/WindowLayout.h"
#include "platform/WindowPlacement.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlErrorBox.h"
#include "platform/sdl/SdlGamepad.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlPresent.h"
#include "platform/sdl/SdlWindowMode.h"
#include "platform/sdl/X11Window.h"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>

namespace zarvok {

namespace {

constexpr Uint64 FramesPerSecond = 60;
// How often a running game on X11 lets SDL look for signals and controllers.
constexpr Uint64 PumpIntervalMs = 100;
// A display at least this dense, in dots per inch, counts as HiDPI: the window opens at twice its
// size there, so the picture looks as large as on an ordinary screen and stays sharp.
constexpr float DenseDisplayDpi = 144.0f;
constexpr int DenseDisplayScale = 2;

// The usable area of the window's display when it is dense enough for the doubled window and
// has room for it.
std::optional<SDL_Rect> roomOnDenseDisplay(SDL_Window* window, int width, int height) {
    const std::optional<float> dpi = displayDpi(window);
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (!dpi || display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return std::nullopt;
    const bool roomy =
        usable.w >= DenseDisplayScale * width && usable.h >= DenseDisplayScale * height;
    if (*dpi < DenseDisplayDpi || !roomy) return std::nullopt;
    return usable;
}

// Opens the hidden window at twice its size on a dense display.
void doubleOnDenseDisplay(SDL_Window* window, const TForm& form) {
    const std::optional<SDL_Rect> usable =
        roomOnDenseDisplay(window, form.ClientWidth(), form.ClientHeight());
    if (!usable) return;
    SDL_SetWindowSize(window, DenseDisplayScale * form.ClientWidth(),
                      DenseDisplayScale * form.ClientHeight());
}

// Puts the window's frame at the form's place when it fits there, else where it fits on the
// usable area of its display. The frame's size is known only once the window is shown.
void keepOnDisplay(SDL_Window* window, const TForm& form) {
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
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
        placeWindow({form.Left, form.Top, width + left + right, height + top + bottom},
                    {usable.x, usable.y, usable.w, usable.h});
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    if (x != placed.x + left || y != placed.y + top)
        SDL_SetWindowPosition(window, placed.x + left, placed.y + top);
}

// Where the form's picture sits in the window now.
PictureLayout currentLayout(SDL_Window* window, const TForm& form) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return fitPicture(width, height, form.ClientWidth(), form.ClientHeight());
}

// Whether the program has been asked to end (a signal, or the window's close button): the
// events stay queued for the loop, which ends the program once the running handler returns.
bool endRequested() {
    if (SDL_HasEvent(SDL_QUIT)) return true;
    SDL_Event events[16];
    const int count = SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    return std::any_of(events, events + std::max(count, 0), [](const SDL_Event& event) {
        return event.window.event == SDL_WINDOWEVENT_CLOSE;
    });
}

// The sooner of two waits in milliseconds, where -1 waits for ever.
int soonerWait(int first, int second) {
    if (first < 0) return second;
    if (second < 0) return first;
    return std::min(first, second);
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
    // The next present copies the whole picture: the window's pixels were lost or moved.
    bool wholePending = true;
    SDL_Surface* lastTarget = nullptr;
    TimerSchedule timer;
    Uint64 lastPacedFrame = 0;
    SdlErrorBox errorBox;
    BoxAftermath boxAftermath;
    WindowOptions windowOptions;
    SoundDevice* sound = nullptr;
    FullscreenSwitch fullscreen;
    // Started after the first picture: finding controllers need not delay it.
    std::unique_ptr<SdlGamepads> gamepads;
    // On X11: the window's own connection side, and the window-sized picture it sends from when
    // the window has margins or a fractional scale.
    std::unique_ptr<X11Window> x11;
    SDL_Surface* scaledPicture = nullptr;
    Uint64 lastPump = 0;
    ShownPicture shownPicture;

    void createWindow();
    void applyIcon();
    void present();
    void presentThroughX11(bool whole, const std::vector<PixelArea>& areas);
    void presentThroughSurface(bool whole, const std::vector<PixelArea>& areas);
    void pace();
    void runFormHandler(const std::function<void()>& handler);
    void keepSoundReadyInPlay();
    bool finished() const { return quit || form->Closed(); }
    void eventLoop();
    void waitForWork();
    void waitOnX11(int timeout);
    void pump();
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void keyDown(const SDL_KeyboardEvent& event);
    void gameKey(std::uint16_t code);
    void gamepadEvent(const SDL_Event& event);
    void gamepadRepeat();
    void mouseDown(const SDL_MouseButtonEvent& event);
    void focusLost();
    void checkFocusAfterBox();
    void showErrorBox(const std::string& message);
    bool whileBoxOpen(const SDL_Event& event);
};

void SdlApplication::Impl::createWindow() {
    window = SDL_CreateWindow(form->Caption.c_str(), form->Left, form->Top, form->ClientWidth(),
                              form->ClientHeight(), SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        throw NoDisplayError(std::string("cannot open a window: ") + SDL_GetError());
    }
    doubleOnDenseDisplay(window, *form);
    // The picture is never scaled below its own size.
    SDL_SetWindowMinimumSize(window, form->ClientWidth(), form->ClientHeight());
    keepOnDisplay(window, *form);
    applyWindowOptions(window, windowOptions, form->ClientWidth(), form->ClientHeight(),
                       fullscreen);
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

// Shows what the form drew since the last present and the window does not show yet: the changed
// pixels, or the whole picture after the window was resized, exposed or restored. A hidden window
// is sent nothing; it is shown whole.
void SdlApplication::Impl::present() {
    if (!window || !form || !shown) return;
    const bool whole = wholePending;
    const std::vector<PixelArea> areas =
        whole ? std::vector<PixelArea>{} : shownPicture.changes(form->Canvas);
    if (x11)
        presentThroughX11(whole, areas);
    else
        presentThroughSurface(whole, areas);
    // After sending, so that the first picture is not kept waiting by the copy.
    if (whole) shownPicture.showWhole(form->Canvas);
    form->Canvas.forgetChanges();
    wholePending = false;
}

void SdlApplication::Impl::presentThroughX11(bool whole, const std::vector<PixelArea>& areas) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const TCanvas& canvas = form->Canvas;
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

void SdlApplication::Impl::presentThroughSurface(bool whole, const std::vector<PixelArea>& areas) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target || target->w <= 0 || target->h <= 0) return;
    const PictureLayout layout =
        fitPicture(target->w, target->h, form->ClientWidth(), form->ClientHeight());
    const std::vector<SDL_Rect> updated =
        drawPicture(target, layout, form->Canvas, whole || target != lastTarget, areas);
    if (!updated.empty()) SDL_UpdateWindowSurfaceRects(window, updated.data(), int(updated.size()));
    lastTarget = target;
}

// Waits for the next display frame. Once the program is asked to end it waits no more, so a
// handler that paces (the opening's 170 frames, an explosion) runs out at once and the program
// ends within a frame, drawing what it would have drawn.
void SdlApplication::Impl::pace() {
    if (quit) return;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 target = lastPacedFrame + frequency / FramesPerSecond;
    Uint64 now = SDL_GetPerformanceCounter();
    if (lastPacedFrame == 0 || now >= target) {
        lastPacedFrame = now;
        return;
    }
    while (now < target) {
        // Keep the window system answered; the events wait in the queue. SDL turns a signal
        // into SDL_QUIT when pumped.
        SDL_PumpEvents();
        if (endRequested()) {
            quit = true;
            return;
        }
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
    keepSoundReadyInPlay();
}

// A game runs while the form's timer is enabled; its sounds must not wait for the device to open.
void SdlApplication::Impl::keepSoundReadyInPlay() {
    const TTimer* formTimer = form->FormTimer();
    if (sound) sound->stayAwake(formTimer && formTimer->Enabled);
}

void SdlApplication::Impl::eventLoop() {
    while (!finished()) {
        waitForWork();
        SDL_Event event;
        while (!finished() &&
               SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            handle(event);
        checkFocusAfterBox();
        gamepadRepeat();
        if (finished()) break;
        if (paintPending) {
            paintPending = false;
            runFormHandler([this] { form->FormPaint(); });
            if (!gamepads) gamepads = std::make_unique<SdlGamepads>();
        } else if (timer.due(SDL_GetTicks64())) {
            timer.fired(SDL_GetTicks64());
            TTimer* formTimer = form->FormTimer();
            runFormHandler([formTimer] {
                if (formTimer && formTimer->OnTimer) formTimer->OnTimer();
            });
        }
    }
}

// Sleeps until an event arrives or the timer falls due; returns at once when a paint waits. The
// events stay queued for the loop.
void SdlApplication::Impl::waitForWork() {
    int timeout = timer.waitMs(SDL_GetTicks64());
    if (gamepads) timeout = soonerWait(timeout, gamepads->waitMs(SDL_GetTicks64()));
    if (const auto check = boxAftermath.msUntilFocusCheck(SDL_GetTicks64()))
        timeout = soonerWait(timeout, int(*check));
    if (paintPending) timeout = 0;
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
void SdlApplication::Impl::waitOnX11(int timeout) {
    const Uint64 now = SDL_GetTicks64();
    if (timeout <= 0 || now - lastPump >= PumpIntervalMs) pump();
    if (timeout == 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    if (x11->waitForInput(timeout)) pump();
}

void SdlApplication::Impl::pump() {
    SDL_PumpEvents();
    lastPump = SDL_GetTicks64();
}

void SdlApplication::Impl::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: quit = true; break;
    case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
    case SDL_KEYDOWN: keyDown(event.key); break;
    case SDL_MOUSEBUTTONDOWN: mouseDown(event.button); break;
    default: gamepadEvent(event); break;
    }
}

void SdlApplication::Impl::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: quit = true; break;
    case SDL_WINDOWEVENT_EXPOSED:
        // Our own box's closing exposes the window: show the picture, run no paint.
        wholePending = true;
        if (boxAftermath.exposeFromBox(SDL_GetTicks64()))
            present();
        else
            paintPending = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
        paintPending = true;
        wholePending = true;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        wholePending = true;
        present();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focusLost(); break;
    default: break;
    }
}

void SdlApplication::Impl::keyDown(const SDL_KeyboardEvent& event) {
    if (isWindowModeKey(event)) fullscreen.toggle(window);
    const std::optional<std::uint16_t> code = virtualKey(event.keysym);
    if (code) gameKey(*code);
}

// A key of the game, from the keyboard or a controller, to the form's key handler.
void SdlApplication::Impl::gameKey(std::uint16_t code) {
    std::uint16_t key = code;
    runFormHandler([this, &key] { form->FormKeyDown(key); });
}

void SdlApplication::Impl::gamepadEvent(const SDL_Event& event) {
    if (!gamepads) return;
    if (const std::optional<std::uint16_t> code = gamepads->handle(event, SDL_GetTicks64()))
        gameKey(*code);
}

void SdlApplication::Impl::gamepadRepeat() {
    if (finished() || !gamepads) return;
    if (const std::optional<std::uint16_t> code = gamepads->dueRepeat(SDL_GetTicks64()))
        gameKey(*code);
}

void SdlApplication::Impl::mouseDown(const SDL_MouseButtonEvent& event) {
    int x = 0;
    int y = 0;
    if (!currentLayout(window, *form).toPicture(event.x, event.y, x, y)) return;
    const int button = toolkitButton(event.button);
    runFormHandler([this, button, x, y] { form->FormMouseDown(button, x, y); });
}

// Focus that went to another program deactivates the form; focus taken by our own error boxes
// does not, however many came one after the other.
void SdlApplication::Impl::focusLost() {
    if (boxAftermath.focusLost(SDL_GetTicks64()) != BoxAftermath::FocusLoss::Deactivate) return;
    runFormHandler([this] { form->FormDeactivate(); });
}

// A loss of focus reported just after a box closed counts only when the window still lacks the
// focus once the box's own focus changes have settled.
void SdlApplication::Impl::checkFocusAfterBox() {
    if (!boxAftermath.takeDueFocusCheck(SDL_GetTicks64())) return;
    SDL_PumpEvents();
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0) return;
    runFormHandler([this] { form->FormDeactivate(); });
}

void SdlApplication::Impl::showErrorBox(const std::string& message) {
    // Once the program is asked to end, the errors of the handler still running go to stderr only.
    if (quit) return;
    SDL_Window* parent = shown ? window : nullptr;
    const std::string title = form ? form->ErrorBoxTitle : "Error";
    boxAftermath.opened();
    const SdlErrorBox::Outcome outcome = errorBox.show(
        title, message, parent, [this](const SDL_Event& event) { return whileBoxOpen(event); });
    if (outcome == SdlErrorBox::Outcome::Unavailable)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), parent);
    if (outcome == SdlErrorBox::Outcome::Quit) quit = true;
    boxAftermath.closed(SDL_GetTicks64());
}

// The game's window while a box is open: it shows its picture again when uncovered or resized,
// and its close button ends the program. The form's handlers wait.
bool SdlApplication::Impl::whileBoxOpen(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return true;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE: return false;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        wholePending = true;
        present();
        break;
    default: break;
    }
    return true;
}

void SdlApplication::prepareProcess() {
    prepareX11Connection();
    noMessageBusLaunch();
}

SdlApplication::SdlApplication() : impl_(std::make_unique<Impl>(*this)) {
    // The window surface keeps memory low; no GL renderer behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw NoDisplayError(noDisplayMessage(SDL_GetError()));
    if (const std::optional<std::string> unseen = unseenDisplay()) {
        SDL_Quit();
        throw NoDisplayError(noDisplayMessage(*unseen));
    }
}

SdlApplication::~SdlApplication() {
    impl_->gamepads.reset();
    impl_->x11.reset();
    SDL_FreeSurface(impl_->scaledPicture);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_Quit();
}

void SdlApplication::setIcon(const Picture& icon) {
    impl_->icon = icon;
}

void SdlApplication::setWindowOptions(const WindowOptions& options) {
    impl_->windowOptions = options;
}

void SdlApplication::setSoundDevice(SoundDevice& sound) {
    impl_->sound = &sound;
}

int SdlApplication::run(TForm& form) {
    Impl& self = *impl_;
    self.form = &form;
    self.createWindow();
    self.x11 = X11Window::attach(self.window);
    self.runFormHandler([&form] { form.FormCreate(); });
    if (self.finished()) return 0;
    SDL_ShowWindow(self.window);
    // The window manager's frame is known once SDL has read the events of the mapping.
    SDL_PumpEvents();
    keepOnDisplay(self.window, form);
    self.shown = true;
    // The first paint after start-up, shown whole.
    self.paintPending = true;
    self.wholePending = true;
    self.eventLoop();
    // For checking what the window showed against what the game drew.
    if (const char* path = SDL_getenv("ZARVOK_SAVE_PICTURE")) writePixmap(form.Canvas, path);
    return 0;
}

void SdlApplication::presentPacedFrame() {
    impl_->present();
    impl_->pace();
}

void SdlApplication::showError(const std::string& message) {
    std::cerr << "zarvok: " << message << std::endl;
    impl_->showErrorBox(message);
}

} // namespace zarvok
