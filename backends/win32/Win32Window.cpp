#include "backends/win32/Win32Window.h"

#include "backends/common/WindowLayout.h"
#include "backends/common/WindowPlacement.h"
#include "backends/win32/WinInput.h"

#include <mmsystem.h>
#include <windowsx.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace zarvok {

namespace {

constexpr const wchar_t* WindowClass = L"ZarvokForm";
constexpr WORD IconResource = 1;
constexpr DWORD WindowStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD GamepadPollMs = 16;

// Mouse buttons numbered as the window toolkit does: 0 left, 1 right, 2 middle, 3 and 4 extra.
int toolkitButton(UINT message, WPARAM wParam) {
    switch (message) {
    case WM_RBUTTONDOWN: return 1;
    case WM_MBUTTONDOWN: return 2;
    case WM_XBUTTONDOWN: return GET_XBUTTON_WPARAM(wParam) == XBUTTON2 ? 4 : 3;
    default: return 0;
    }
}

// The button a move holds (WM_MOUSEMOVE's wParam), numbered as above: the left one when several
// are held, none when no button is.
std::optional<int> dragButton(WPARAM keys) {
    static constexpr WPARAM Order[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON, MK_XBUTTON1,
                                       MK_XBUTTON2};
    for (std::size_t button = 0; button < std::size(Order); ++button)
        if (keys & Order[button]) return int(button);
    return std::nullopt;
}

HICON loadIcon(HINSTANCE instance, int size) {
    return static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IconResource), IMAGE_ICON, size, size, 0));
}

// The part of a window's display that windows may cover: without the task bar.
ScreenRect workArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return {};
    const RECT& work = monitor.rcWork;
    return {work.left, work.top, work.right - work.left, work.bottom - work.top};
}

void fillMargins(HDC dc, const RECT& client, const PictureLayout& layout) {
    const RECT margins[] = {
        {0, 0, client.right, layout.y},
        {0, layout.y + layout.height, client.right, client.bottom},
        {0, layout.y, layout.x, layout.y + layout.height},
        {layout.x + layout.width, layout.y, client.right, layout.y + layout.height},
    };
    const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (const RECT& margin : margins) {
        if (margin.right > margin.left && margin.bottom > margin.top) FillRect(dc, &margin, black);
    }
}

// Draws an area of the picture where the layout shows it. The bitmap handed over starts at the
// area's first row, so that its source rectangle starts at row 0, which top-down and bottom-up
// bitmaps agree on.
void drawArea(HDC dc, const PictureLayout& layout, const TCanvas& canvas, const PixelArea& area) {
    if (area.width() <= 0 || area.height() <= 0) return;
    const PixelArea place = layout.toWindow(area);
    const BITMAPINFO info = topDownBitmapInfo(canvas.Width(), area.height());
    const std::uint32_t* rows =
        canvas.pixelData().data() + std::ptrdiff_t(area.top) * canvas.Width();
    StretchDIBits(dc, place.left, place.top, place.width(), place.height(), area.left, 0,
                  area.width(), area.height(), rows, &info, DIB_RGB_COLORS, SRCCOPY);
}

LONGLONG counterFrequency() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart > 0 ? frequency.QuadPart : 1;
}

} // namespace

Win32Window::Win32Window()
    : instance_(GetModuleHandleW(nullptr)), counterFrequency_(counterFrequency()) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance_;
    windowClass.hIcon = loadIcon(instance_, GetSystemMetrics(SM_CXICON));
    windowClass.hIconSm = loadIcon(instance_, GetSystemMetrics(SM_CXSMICON));
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = WindowClass;
    if (!RegisterClassExW(&windowClass)) throw std::runtime_error("cannot register the window");
    // Waits of a millisecond's precision: the form's timer beats every 15 ms and the pacing
    // waits for a display frame, where Windows' default tick is 15.6 ms.
    timeBeginPeriod(1);
}

Win32Window::~Win32Window() {
    // What destroying the window sends has no loop left to go to.
    sink_ = nullptr;
    if (window_) DestroyWindow(window_);
    UnregisterClassW(WindowClass, instance_);
    timeEndPeriod(1);
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Win32Window*>(creation->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    return self->handleMessage(message, wParam, lParam);
}

// The window's messages as the form's loop's events; the loop runs the handlers, never the
// procedure, so that a message that arrives while a handler runs waits for it to end.
LRESULT Win32Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE: post(FormEvent::Kind::Close); return 0;
    case WM_PAINT: {
        PAINTSTRUCT painting{};
        BeginPaint(window_, &painting);
        EndPaint(window_, &painting);
        post(FormEvent::Kind::Expose);
        return 0;
    }
    case WM_ERASEBKGND: return 1; // the picture and its margins cover the whole client area
    case WM_SIZE: sizeChanged(wParam); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (keyDown(message, wParam, lParam)) return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: postClick(message, wParam, lParam); return 0;
    case WM_XBUTTONDOWN: postClick(message, wParam, lParam); return TRUE;
    case WM_MOUSEMOVE: postDrag(wParam, lParam); return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) post(FormEvent::Kind::FocusLost);
        break;
    case WM_GETMINMAXINFO: keepMinimumSize(*reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_WINDOWPOSCHANGING: keepMinimumSize(*reinterpret_cast<WINDOWPOS*>(lParam)); break;
    case WM_DEVICECHANGE: gamepads_.lookForNew(); break;
    case WM_DPICHANGED: {
        // Moved to a display of another density: the window takes the size Windows suggests.
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                     suggested.right - suggested.left, suggested.bottom - suggested.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// A game key is the game's, with Alt too (Alt+Space no longer opens the window menu); F11 and
// Alt+Enter switch full screen; every other key goes on to Windows (Alt+F4 closes the window).
// Whether the key was taken.
bool Win32Window::keyDown(UINT message, WPARAM wParam, LPARAM lParam) {
    const HeldModifiers held = heldModifiers(lParam);
    if (windowModeKeys_.switches(message, wParam, lParam, held, DWORD(GetMessageTime()))) {
        switchWindowMode();
        return true;
    }
    const std::optional<std::uint16_t> key = gameKey(message, wParam, held);
    if (!key) return isWindowModeMessage(message, wParam, held);
    FormEvent event{FormEvent::Kind::Key};
    event.key = *key;
    event.shift = keyShift(held);
    post(event);
    return true;
}

void Win32Window::switchWindowMode() {
    if (fullscreen_) {
        leaveFullscreen();
    } else {
        enterFullscreen();
    }
}

// Borderless full screen on the window's display: the picture enlarged by the largest whole
// factor that fits, centred on black (fitPicture).
void Win32Window::enterFullscreen() {
    windowedPlacement_.length = sizeof windowedPlacement_;
    GetWindowPlacement(window_, &windowedPlacement_);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    fullscreen_ = true;
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    SetWindowLongPtrW(window_, GWL_STYLE, (style & ~LONG_PTR(WindowStyle)) | WS_POPUP);
    const RECT& screen = monitor.rcMonitor;
    SetWindowPos(window_, HWND_TOP, screen.left, screen.top, screen.right - screen.left,
                 screen.bottom - screen.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

// The window comes back with its frame, where and as large as it was.
void Win32Window::leaveFullscreen() {
    fullscreen_ = false;
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    SetWindowLongPtrW(window_, GWL_STYLE, (style & ~LONG_PTR(WS_POPUP)) | WindowStyle);
    SetWindowPlacement(window_, &windowedPlacement_);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

void Win32Window::post(FormEvent::Kind kind) {
    post(FormEvent{kind});
}

void Win32Window::post(const FormEvent& event) {
    if (sink_) sink_->post(event);
}

// A new size shows the picture again; a window brought back from the task bar paints anew, as
// it does on the desktop.
void Win32Window::sizeChanged(WPARAM sizeType) {
    const bool restored = (sizeType_ == SIZE_MINIMIZED && sizeType != SIZE_MINIMIZED) ||
                          (sizeType_ == SIZE_MAXIMIZED && sizeType == SIZE_RESTORED);
    sizeType_ = sizeType;
    post(FormEvent::Kind::Resize);
    if (restored) post(FormEvent::Kind::Paint);
}

void Win32Window::postClick(UINT message, WPARAM wParam, LPARAM lParam) {
    FormEvent click{FormEvent::Kind::Click};
    click.button = toolkitButton(message, wParam);
    postAtPoint(click, lParam);
}

// Windows sends one move for the pointer's latest place however far it went since the last; it
// counts only with a button held.
void Win32Window::postDrag(WPARAM wParam, LPARAM lParam) {
    const std::optional<int> button = dragButton(wParam);
    if (!button) return;
    FormEvent drag{FormEvent::Kind::Drag};
    drag.button = *button;
    postAtPoint(drag, lParam);
}

// Posts a pointer's event at the point of the client area in lParam, in picture pixels; none
// off the picture.
void Win32Window::postAtPoint(FormEvent event, LPARAM lParam) {
    RECT client{};
    GetClientRect(window_, &client);
    const PictureLayout layout =
        fitPicture(client.right, client.bottom, pictureWidth_, pictureHeight_);
    if (layout.toPicture(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), event.x, event.y)) post(event);
}

// The window is never made smaller than the picture; full screen takes its display's size.
void Win32Window::keepMinimumSize(MINMAXINFO& limits) const {
    if (fullscreen_) return;
    const SIZE smallest = outerSize(pictureWidth_, pictureHeight_);
    limits.ptMinTrackSize = POINT{smallest.cx, smallest.cy};
}

// A size given from outside the frame's own dragging is held to the same minimum. Under Wine
// the window manager is not told the minimum and may make the X window smaller: the window keeps
// the picture's size, of which the X window then shows a part, never a picture scaled down.
void Win32Window::keepMinimumSize(WINDOWPOS& position) const {
    if (fullscreen_ || (position.flags & SWP_NOSIZE) || IsIconic(window_) || pictureWidth_ == 0)
        return;
    const SIZE smallest = outerSize(pictureWidth_, pictureHeight_);
    position.cx = std::max(position.cx, int(smallest.cx));
    position.cy = std::max(position.cy, int(smallest.cy));
}

// The window's outer size for a client area at its display's density.
SIZE Win32Window::outerSize(int clientWidth, int clientHeight) const {
    RECT area{0, 0, clientWidth, clientHeight};
    AdjustWindowRectExForDpi(&area, WindowStyle, FALSE, 0, GetDpiForWindow(window_));
    return SIZE{area.right - area.left, area.bottom - area.top};
}

// The scale the command line asks for, else twice the picture's size on a dense display with
// room for it; the frame at the form's place, or moved in where it would reach past the work
// area.
void Win32Window::placeOnDisplay(const TForm& form) {
    const ScreenRect usable = workArea(window_);
    const SIZE frameOnly = outerSize(0, 0);
    const int scale = options_.scale > 0 ? options_.scale
                                         : openingScale(pictureWidth_, pictureHeight_,
                                                        float(GetDpiForWindow(window_)), usable,
                                                        frameOnly.cx, frameOnly.cy);
    const SIZE outer = outerSize(scale * pictureWidth_, scale * pictureHeight_);
    ScreenRect placed{form.Left, form.Top, outer.cx, outer.cy};
    if (usable.width > 0) placed = placeWindow(placed, usable);
    SetWindowPos(window_, nullptr, placed.x, placed.y, placed.width, placed.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// A second form (the level editor's play-test, and the editor again after it) takes over the
// window that is open.
void Win32Window::openWindow(const TForm& form) {
    pictureWidth_ = form.ClientWidth();
    pictureHeight_ = form.ClientHeight();
    if (window_) {
        SetWindowTextW(window_, widen(form.Caption).c_str());
        return;
    }
    const HWND created =
        CreateWindowExW(0, WindowClass, widen(form.Caption).c_str(), WindowStyle, form.Left,
                        form.Top, pictureWidth_, pictureHeight_, nullptr, nullptr, instance_, this);
    if (!created) throw std::runtime_error("cannot open a window");
    clipboard_.setOwner(created);
    placeOnDisplay(form);
    if (options_.fullscreen) enterFullscreen();
}

void Win32Window::showWindow() {
    ShowWindow(window_, SW_SHOWNORMAL);
    shown_ = true;
}

void Win32Window::setCaption(const std::string& caption) {
    SetWindowTextW(window_, widen(caption).c_str());
}

std::uint64_t Win32Window::nowUs() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return ticksToMicroseconds(std::uint64_t(counter.QuadPart), std::uint64_t(counterFrequency_));
}

// While a controller is connected, the wait ends each display frame to read it: XInput sends
// nothing of its own.
void Win32Window::waitForEvents(int timeoutMs, EventSink& sink) {
    sink_ = &sink;
    DWORD timeout = timeoutMs < 0 ? INFINITE : DWORD(timeoutMs);
    if (gamepads_.anyConnected()) timeout = std::min<DWORD>(timeout, GamepadPollMs);
    if (timeout != 0)
        MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    pumpMessages();
    pollGamepads();
}

void Win32Window::pollGamepads() {
    for (const FormEvent& event : gamepads_.poll()) post(event);
}

void Win32Window::pumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            post(FormEvent::Kind::Quit);
            continue;
        }
        // A game key or a window-mode key never becomes a character: with Alt, Windows would
        // take the character for a menu's shortcut (Alt+Space opens the window menu, other
        // letters and Enter beep).
        const HeldModifiers held = heldModifiers(message.lParam);
        const bool taken = gameKey(message.message, message.wParam, held) ||
                           isWindowModeMessage(message.message, message.wParam, held);
        if (!taken) TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Window::present(const TCanvas& canvas, const std::vector<PixelArea>& areas, bool whole) {
    if (!window_ || !shown_) return;
    RECT client{};
    GetClientRect(window_, &client);
    if (client.right <= 0 || client.bottom <= 0) return; // minimised
    const PictureLayout layout =
        fitPicture(client.right, client.bottom, canvas.Width(), canvas.Height());
    HDC dc = GetDC(window_);
    SetStretchBltMode(dc, COLORONCOLOR); // nearest neighbour: whole pixels stay sharp
    if (whole) fillMargins(dc, client, layout);
    // At a fractional scale an area's edges fall between window pixels: all of it is drawn.
    if (whole || !layout.wholeFactor()) {
        drawArea(dc, layout, canvas, {0, 0, canvas.Width(), canvas.Height()});
    } else {
        for (const PixelArea& area : areas) drawArea(dc, layout, canvas, area);
    }
    ReleaseDC(window_, dc);
}

bool Win32Window::hasFocus() {
    return window_ && GetForegroundWindow() == window_;
}

// A MessageBox over the window; its modal loop hands the window's messages to the procedure,
// which posts them to the sink as at any other time.
BoxOutcome Win32Window::showBox(const std::string& title, const std::string& message,
                                EventSink& sink) {
    sink_ = &sink;
    const int answer = MessageBoxW(shown_ ? window_ : nullptr, widen(message).c_str(),
                                   widen(title).c_str(), MB_OK | MB_ICONERROR);
    if (answer == 0) return BoxOutcome::Unavailable;
    return sink.endRequested() ? BoxOutcome::Quit : BoxOutcome::Dismissed;
}

} // namespace zarvok
