#include "platform/win32/Win32Application.h"

#include "platform/WindowLayout.h"
#include "platform/win32/WinApi.h"
#include "platform/win32/WinInput.h"

#include <windowsx.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace zarvok {

namespace {

constexpr const wchar_t* WindowClass = L"ZarvokForm";
constexpr UINT_PTR FormTimerId = 1;
constexpr WORD IconResource = 1;
constexpr LONGLONG FramesPerSecond = 60;
constexpr DWORD WindowStyle = WS_OVERLAPPEDWINDOW;
// A display at least this dense, in dots per inch, counts as HiDPI: the window opens at twice its
// size there, so the picture looks as large as on an ordinary screen and stays sharp.
constexpr UINT DenseDisplayDpi = 144;
constexpr int DenseDisplayScale = 2;

// What the window procedure hands the loop: the handlers run from the loop, never inside the
// procedure, so a message that arrives while a handler runs waits for it to end.
struct FormEvent {
    enum class Kind { Key, Mouse, Deactivate } kind;
    std::uint16_t key = 0;
    int button = 0;
    int x = 0;
    int y = 0;
};

// Mouse buttons numbered as the window toolkit does: 0 left, 1 right, 2 middle, 3 and 4 extra.
int toolkitButton(UINT message, WPARAM wParam) {
    switch (message) {
    case WM_RBUTTONDOWN: return 1;
    case WM_MBUTTONDOWN: return 2;
    case WM_XBUTTONDOWN: return GET_XBUTTON_WPARAM(wParam) == XBUTTON2 ? 4 : 3;
    default: return 0;
    }
}

LONGLONG performanceCounter() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

LONGLONG performanceFrequency() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

// The window's outer size for a client area at a display's density.
SIZE outerSize(int clientWidth, int clientHeight, UINT dpi) {
    RECT area{0, 0, clientWidth, clientHeight};
    AdjustWindowRectExForDpi(&area, WindowStyle, FALSE, 0, dpi);
    return SIZE{area.right - area.left, area.bottom - area.top};
}

// The client size the window opens with: twice the picture on a dense display with room for it.
SIZE openingClientSize(HWND window, const TForm& form) {
    const int width = form.ClientWidth();
    const int height = form.ClientHeight();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const UINT dpi = GetDpiForWindow(window);
    const SIZE doubled = outerSize(DenseDisplayScale * width, DenseDisplayScale * height, dpi);
    const bool roomy = doubled.cx <= monitor.rcWork.right - monitor.rcWork.left &&
                       doubled.cy <= monitor.rcWork.bottom - monitor.rcWork.top;
    if (dpi >= DenseDisplayDpi && roomy) {
        return SIZE{DenseDisplayScale * width, DenseDisplayScale * height};
    }
    return SIZE{width, height};
}

// Where the window opens: at the form's place, moved in where it would reach past the work area.
POINT openingPlace(HWND window, const TForm& form, SIZE outer) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    return POINT{std::clamp<LONG>(form.Left, work.left, std::max(work.left, work.right - outer.cx)),
                 std::clamp<LONG>(form.Top, work.top, std::max(work.top, work.bottom - outer.cy))};
}

HICON loadIcon(HINSTANCE instance, int size) {
    return static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IconResource), IMAGE_ICON, size, size, 0));
}

} // namespace

struct Win32Application::Impl {
    explicit Impl(Win32Application& owner) : errors(owner) {}

    ErrorReporter& errors;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND window = nullptr;
    TForm* form = nullptr;
    std::wstring shownCaption;
    bool shown = false;
    bool quit = false;
    bool paintPending = false;
    bool timerDue = false;
    bool errorBoxOpen = false;
    bool timerRunning = false;
    int timerInterval = 0;
    std::deque<FormEvent> events;
    LONGLONG counterFrequency = performanceFrequency();
    LONGLONG lastPacedFrame = 0;

    static LRESULT CALLBACK windowProcedure(HWND, UINT, WPARAM, LPARAM);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void registerClass();
    void createWindow();
    void present();
    void presentTo(HDC dc);
    void pace();
    void pumpMessages();
    void waitForMessages(DWORD timeoutMs);
    void runFormHandler(const std::function<void()>& handler);
    void updateTimer();
    void updateCaption();
    bool finished() const { return quit || form->Closed(); }
    void eventLoop();
    void runNextWork();
    void runEvent(const FormEvent& event);
    void paint();
    void queueMouse(UINT message, WPARAM wParam, LPARAM lParam);
    void applyNewDpi(const RECT& suggested);
};

LRESULT CALLBACK Win32Application::Impl::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                                         LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || !self->window) return DefWindowProcW(window, message, wParam, lParam);
    return self->handleMessage(message, wParam, lParam);
}

LRESULT Win32Application::Impl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE: quit = true; return 0;
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1; // the picture and its margins cover the whole client area
    case WM_SIZE: present(); return 0;
    case WM_TIMER:
        if (wParam == FormTimerId) timerDue = true;
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // A game key is the game's, with Alt too (Alt+Space no longer opens the window menu);
        // every other key goes on to Windows (Alt+F4 closes the window).
        if (const std::optional<std::uint16_t> key = gameKey(message, wParam, lParam)) {
            events.push_back(FormEvent{FormEvent::Kind::Key, *key});
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN: queueMouse(message, wParam, lParam); return 0;
    case WM_ACTIVATE:
        // Focus that goes to another window deactivates the form; our own error box does not.
        if (LOWORD(wParam) == WA_INACTIVE && !errorBoxOpen) {
            events.push_back(FormEvent{FormEvent::Kind::Deactivate});
        }
        break;
    case WM_DPICHANGED: applyNewDpi(*reinterpret_cast<const RECT*>(lParam)); return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The window system asks for a redraw: the picture is shown again at once, and FormPaint runs
// from the loop.
void Win32Application::Impl::paint() {
    PAINTSTRUCT painting{};
    HDC dc = BeginPaint(window, &painting);
    presentTo(dc);
    EndPaint(window, &painting);
    paintPending = true;
}

void Win32Application::Impl::queueMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    RECT client{};
    GetClientRect(window, &client);
    const PictureLayout layout =
        fitPicture(client.right, client.bottom, form->ClientWidth(), form->ClientHeight());
    FormEvent event{FormEvent::Kind::Mouse};
    event.button = toolkitButton(message, wParam);
    if (layout.toPicture(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), event.x, event.y)) {
        events.push_back(event);
    }
}

// Moved to a display of another density: the window takes the size Windows suggests for it.
void Win32Application::Impl::applyNewDpi(const RECT& suggested) {
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Application::Impl::registerClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = loadIcon(instance, GetSystemMetrics(SM_CXICON));
    windowClass.hIconSm = loadIcon(instance, GetSystemMetrics(SM_CXSMICON));
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = WindowClass;
    if (!RegisterClassExW(&windowClass)) throw std::runtime_error("cannot register the window");
}

void Win32Application::Impl::createWindow() {
    shownCaption = widen(form->Caption);
    HWND created = CreateWindowExW(0, WindowClass, shownCaption.c_str(), WindowStyle, form->Left,
                                   form->Top, form->ClientWidth(), form->ClientHeight(), nullptr,
                                   nullptr, instance, this);
    if (!created) throw std::runtime_error("cannot open a window");
    window = created;
    const SIZE client = openingClientSize(window, *form);
    const SIZE outer = outerSize(client.cx, client.cy, GetDpiForWindow(window));
    const POINT place = openingPlace(window, *form, outer);
    SetWindowPos(window, nullptr, place.x, place.y, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Application::Impl::present() {
    if (!window || !form) return;
    HDC dc = GetDC(window);
    presentTo(dc);
    ReleaseDC(window, dc);
}

// Draws the picture scaled into the client area, whole-number factors with black margins.
void Win32Application::Impl::presentTo(HDC dc) {
    RECT client{};
    GetClientRect(window, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    const PictureLayout layout =
        fitPicture(client.right, client.bottom, form->ClientWidth(), form->ClientHeight());
    const RECT margins[] = {
        {0, 0, client.right, layout.y},
        {0, layout.y + layout.height, client.right, client.bottom},
        {0, layout.y, layout.x, layout.y + layout.height},
        {layout.x + layout.width, layout.y, client.right, layout.y + layout.height},
    };
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (const RECT& margin : margins) {
        if (margin.right > margin.left && margin.bottom > margin.top) FillRect(dc, &margin, black);
    }
    const BITMAPINFO info = topDownBitmapInfo(form->Canvas.Width(), form->Canvas.Height());
    SetStretchBltMode(dc, COLORONCOLOR); // nearest neighbour: whole pixels stay sharp
    StretchDIBits(dc, layout.x, layout.y, layout.width, layout.height, 0, 0, form->Canvas.Width(),
                  form->Canvas.Height(), form->Canvas.pixelData().data(), &info, DIB_RGB_COLORS,
                  SRCCOPY);
}

void Win32Application::Impl::pace() {
    const LONGLONG target = lastPacedFrame + counterFrequency / FramesPerSecond;
    LONGLONG now = performanceCounter();
    if (lastPacedFrame == 0 || now >= target) {
        lastPacedFrame = now;
        return;
    }
    while (now < target) {
        // Keep the window answering; what arrives waits for the running handler to end.
        const LONGLONG remainingMs = (target - now) * 1000 / counterFrequency;
        waitForMessages(DWORD(std::max<LONGLONG>(1, remainingMs)));
        pumpMessages();
        now = performanceCounter();
    }
    lastPacedFrame = target;
}

void Win32Application::Impl::pumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit = true;
            continue;
        }
        // A game key never becomes a character: with Alt, Windows would take the character for
        // a menu's shortcut (Alt+Space opens the window menu, other letters beep).
        if (!gameKey(message.message, message.wParam, message.lParam)) TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Application::Impl::waitForMessages(DWORD timeoutMs) {
    MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void Win32Application::Impl::runFormHandler(const std::function<void()>& handler) {
    runHandler(handler, errors);
    present();
    updateTimer();
    updateCaption();
}

// Follows the form's timer: SetTimer restarts it when it is enabled or its interval changes;
// Windows sends WM_TIMER only when the queue is empty and never makes up a late one.
void Win32Application::Impl::updateTimer() {
    const TTimer* timer = form->FormTimer();
    const bool running = timer && timer->Enabled && timer->Interval > 0;
    const int interval = running ? timer->Interval : 0;
    if (running == timerRunning && interval == timerInterval) return;
    timerRunning = running;
    timerInterval = interval;
    timerDue = false;
    if (running) {
        SetTimer(window, FormTimerId, UINT(interval), nullptr);
    } else {
        KillTimer(window, FormTimerId);
    }
}

void Win32Application::Impl::updateCaption() {
    const std::wstring caption = widen(form->Caption);
    if (caption == shownCaption) return;
    shownCaption = caption;
    SetWindowTextW(window, shownCaption.c_str());
}

void Win32Application::Impl::eventLoop() {
    while (!finished()) {
        if (events.empty() && !paintPending && !timerDue) WaitMessage();
        pumpMessages();
        if (!finished()) runNextWork();
    }
}

// Runs what waits, one handler at a time: input first, in order, then a paint, then the timer.
void Win32Application::Impl::runNextWork() {
    while (!events.empty() && !finished()) {
        const FormEvent event = events.front();
        events.pop_front();
        runEvent(event);
    }
    if (finished()) return;
    if (paintPending) {
        paintPending = false;
        runFormHandler([this] { form->FormPaint(); });
    } else if (timerDue) {
        timerDue = false;
        TTimer* timer = form->FormTimer();
        if (timer && timer->Enabled && timer->OnTimer) runFormHandler(timer->OnTimer);
    }
}

void Win32Application::Impl::runEvent(const FormEvent& event) {
    switch (event.kind) {
    case FormEvent::Kind::Key: {
        std::uint16_t key = event.key;
        runFormHandler([this, &key] { form->FormKeyDown(key); });
        break;
    }
    case FormEvent::Kind::Mouse:
        runFormHandler([this, &event] { form->FormMouseDown(event.button, event.x, event.y); });
        break;
    case FormEvent::Kind::Deactivate: runFormHandler([this] { form->FormDeactivate(); }); break;
    }
}

Win32Application::Win32Application() : impl_(std::make_unique<Impl>(*this)) {
    impl_->registerClass();
}

Win32Application::~Win32Application() {
    if (impl_->window) DestroyWindow(impl_->window);
    UnregisterClassW(WindowClass, impl_->instance);
}

int Win32Application::run(TForm& form) {
    Impl& self = *impl_;
    self.form = &form;
    self.createWindow();
    self.runFormHandler([&form] { form.FormCreate(); });
    if (form.Closed()) return 0;
    // Showing the window sends its first WM_PAINT: the first paint after start-up.
    ShowWindow(self.window, SW_SHOWNORMAL);
    self.shown = true;
    UpdateWindow(self.window);
    self.eventLoop();
    return 0;
}

void Win32Application::presentPacedFrame() {
    impl_->present();
    impl_->pace();
}

void Win32Application::showError(const std::string& message) {
    std::cerr << "zarvok: " << message << std::endl;
    Impl& self = *impl_;
    const std::wstring title = widen(self.form ? self.form->ErrorBoxTitle : "Error");
    self.errorBoxOpen = true;
    MessageBoxW(self.shown ? self.window : nullptr, widen(message).c_str(), title.c_str(),
                MB_OK | MB_ICONERROR);
    self.errorBoxOpen = false;
}

} // namespace zarvok
