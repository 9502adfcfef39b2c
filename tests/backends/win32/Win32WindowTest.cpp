// The game's window on Windows as its loop sees it: the messages Windows sends it, pumped as the
// loop waits, become the loop's events; the window opens where and as large as it should and is
// never made smaller than the picture.
#include "backends/win32/Win32Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace zarvok::test {
namespace {

constexpr int PictureWidth = 626;
constexpr int PictureHeight = 489;
constexpr const wchar_t* WindowClass = L"ZarvokForm";

class NoText final : public TextRenderer {
  public:
    TextMask render(std::string_view, int, bool) override { return {}; }
};

class RecordingSink final : public EventSink {
  public:
    std::vector<FormEvent> events;
    void post(const FormEvent& event) override { events.push_back(event); }
    bool endRequested() const override { return false; }
};

TFormDesign design(int left, int top) {
    TFormDesign form;
    form.Caption = "Zarvok!  Vastel ";
    form.Left = left;
    form.Top = top;
    form.ClientWidth = PictureWidth;
    form.ClientHeight = PictureHeight;
    form.ErrorBoxTitle = "Zarvok!";
    return form;
}

FormEvent key(std::uint16_t code, KeyShift held = 0) {
    FormEvent event{FormEvent::Kind::Key};
    event.key = code;
    event.shift = held;
    return event;
}

FormEvent click(int button, int x, int y) {
    return FormEvent::pointer(FormEvent::Kind::Click, button, x, y);
}

FormEvent drag(int button, int x, int y) {
    return FormEvent::pointer(FormEvent::Kind::Drag, button, x, y);
}

SIZE clientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
}

RECT workArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// Under Wine a window needs an X display; Windows always has one.
bool displayAtHand() {
    const bool underWine =
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return !underWine || GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) > 0;
}

class Win32WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!displayAtHand()) GTEST_SKIP() << "no X display for Wine's windows (DISPLAY unset)";
    }

    // Opens and shows the window for a form at this place.
    void open(int left = 241, int top = 118) { open(design(left, top)); }

    void open(const TFormDesign& form) {
        form_ = std::make_unique<TForm>(text_, form);
        window_->openWindow(*form_);
        window_->showWindow();
        handle_ = FindWindowW(WindowClass, nullptr);
        ASSERT_NE(handle_, nullptr);
        pump();
    }

    // What the loop is handed when it next waits; the events of before are forgotten.
    std::vector<FormEvent> pump() {
        sink_.events.clear();
        window_->waitForEvents(0, sink_);
        return sink_.events;
    }

    std::vector<FormEvent> afterPosting(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        PostMessageW(handle_, message, wParam, lParam);
        return pump();
    }

    // Gives the window a client area of this size at the top left of the screen.
    void resizeClient(int width, int height) {
        RECT outer{0, 0, width, height};
        AdjustWindowRectExForDpi(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0, GetDpiForWindow(handle_));
        SetWindowPos(handle_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        pump();
    }

    NoText text_;
    std::unique_ptr<TForm> form_;
    std::optional<Win32Window> window_{std::in_place};
    RecordingSink sink_;
    HWND handle_ = nullptr;
};

struct MessageCase {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<FormEvent> expected;
};

constexpr LPARAM AltDown = LPARAM(1) << 29;

// Keys the game reads become keys, Alt held or not; others stay Windows'. Clicks, and moves with
// a button held (drags), land in picture pixels with the toolkit's button numbers; the close
// button and the loss of the activation are handed on.
TEST_F(Win32WindowTest, TheWindowsMessagesBecomeTheLoopsEvents) {
    open();
    ASSERT_EQ(clientSize(handle_).cx, PictureWidth);
    const MessageCase cases[] = {
        {"Up", WM_KEYDOWN, VK_UP, 1, {key(vk::Up)}},
        {"Alt+Space", WM_SYSKEYDOWN, VK_SPACE, 1 | AltDown, {key(vk::Space, shift::Alt)}},
        {"S", WM_KEYDOWN, 'S', 1, {key(vk::KeyS)}},
        {"F5", WM_KEYDOWN, VK_F5, 1, {key(vk::F5)}},
        {"Tab", WM_KEYDOWN, VK_TAB, 1, {key(vk::Tab)}},
        {"Home", WM_KEYDOWN, VK_HOME, 1, {}},
        {"Up released", WM_KEYUP, VK_UP, 1, {}},
        {"left button", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40), {click(0, 30, 40)}},
        {"right button", WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(625, 488), {click(1, 625, 488)}},
        {"middle button", WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(0, 0), {click(2, 0, 0)}},
        {"second extra button",
         WM_XBUTTONDOWN,
         MAKEWPARAM(0, XBUTTON2),
         MAKELPARAM(5, 6),
         {click(4, 5, 6)}},
        {"move with the left button",
         WM_MOUSEMOVE,
         MK_LBUTTON,
         MAKELPARAM(30, 40),
         {drag(0, 30, 40)}},
        {"move with the right button and Shift",
         WM_MOUSEMOVE,
         MK_RBUTTON | MK_SHIFT,
         MAKELPARAM(625, 488),
         {drag(1, 625, 488)}},
        {"move with both buttons",
         WM_MOUSEMOVE,
         MK_LBUTTON | MK_RBUTTON,
         MAKELPARAM(1, 2),
         {drag(0, 1, 2)}},
        {"move without a button", WM_MOUSEMOVE, 0, MAKELPARAM(30, 40), {}},
        {"close button", WM_CLOSE, 0, 0, {FormEvent{FormEvent::Kind::Close}}},
        {"activation lost", WM_ACTIVATE, WA_INACTIVE, 0, {FormEvent{FormEvent::Kind::FocusLost}}},
    };
    for (const MessageCase& c : cases)
        EXPECT_EQ(afterPosting(c.message, c.wParam, c.lParam), c.expected) << c.what;
    EXPECT_TRUE(IsWindow(handle_)) << "the close button leaves the window to the loop";
}

// Holds keys down in the thread's keyboard state, which the window reads Shift and Ctrl from,
// for as long as it lives.
class HeldKeyboardState {
  public:
    explicit HeldKeyboardState(std::initializer_list<int> keys) {
        GetKeyboardState(saved_);
        BYTE held[256] = {};
        for (int key : keys) held[key] = 0x80;
        SetKeyboardState(held);
    }
    ~HeldKeyboardState() { SetKeyboardState(saved_); }
    HeldKeyboardState(const HeldKeyboardState&) = delete;
    HeldKeyboardState& operator=(const HeldKeyboardState&) = delete;

  private:
    BYTE saved_[256] = {};
};

// Each key comes with the modifiers held as it went down, from either of their keys.
TEST_F(Win32WindowTest, AKeyTellsTheModifiersHeldWithIt) {
    open();
    const struct {
        const char* what;
        std::initializer_list<int> held;
        UINT message;
        WPARAM virtualKey;
        LPARAM flags;
        FormEvent expected;
    } cases[] = {
        {"Ctrl+Z", {VK_CONTROL, VK_LCONTROL}, WM_KEYDOWN, 'Z', 1, key(vk::KeyZ, shift::Ctrl)},
        {"Shift+Tab", {VK_SHIFT, VK_RSHIFT}, WM_KEYDOWN, VK_TAB, 1, key(vk::Tab, shift::Shift)},
        {"Ctrl+Alt+Y",
         {VK_CONTROL, VK_MENU},
         WM_KEYDOWN,
         'Y',
         1,
         key(vk::KeyY, shift::Ctrl | shift::Alt)},
        {"Alt+Shift+Insert",
         {VK_MENU, VK_SHIFT},
         WM_SYSKEYDOWN,
         VK_INSERT,
         1 | AltDown,
         key(vk::Insert, shift::Shift | shift::Alt)},
        {"Windows key+D", {VK_LWIN}, WM_KEYDOWN, 'D', 1, key(vk::KeyD)},
    };
    for (const auto& c : cases) {
        const HeldKeyboardState holding(c.held);
        EXPECT_EQ(afterPosting(c.message, c.virtualKey, c.flags),
                  std::vector<FormEvent>{c.expected})
            << c.what;
    }
    EXPECT_EQ(afterPosting(WM_KEYDOWN, VK_DELETE, 1), std::vector<FormEvent>{key(vk::Delete)})
        << "the modifiers let go";
}

// The program asked to end is a quit no form refuses; the close button is the form's to answer.
TEST_F(Win32WindowTest, TheProgramAskedToEndQuitsAndTheCloseButtonAsksTheForm) {
    open();
    PostQuitMessage(0);
    EXPECT_EQ(pump(), std::vector<FormEvent>{FormEvent{FormEvent::Kind::Quit}});
    EXPECT_EQ(afterPosting(WM_CLOSE, 0, 0),
              std::vector<FormEvent>{FormEvent{FormEvent::Kind::Close}});
}

// In a window larger than the picture, though not twice as large, the picture is centred at
// its own size: a click or a drag lands on the picture pixel under it, and one on the margin is
// nobody's.
TEST_F(Win32WindowTest, ClicksInALargerWindowLandInPicturePixels) {
    open();
    resizeClient(PictureWidth + 100, PictureHeight + 100);
    EXPECT_EQ(afterPosting(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50 + 30, 50 + 40)),
              std::vector<FormEvent>{click(0, 30, 40)});
    EXPECT_EQ(afterPosting(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(49, 90)),
              std::vector<FormEvent>{});
    EXPECT_EQ(afterPosting(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(50 + 70, 50 + 80)),
              std::vector<FormEvent>{drag(1, 70, 80)});
    EXPECT_EQ(afterPosting(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(90, 49)), std::vector<FormEvent>{});
}

// Every new size shows the picture again; coming back from the task bar paints it anew.
TEST_F(Win32WindowTest, ARestoredWindowPaintsAndAResizedOneShowsThePictureAgain) {
    open();
    const auto has = [](const std::vector<FormEvent>& events, FormEvent::Kind kind) {
        return std::find(events.begin(), events.end(), FormEvent{kind}) != events.end();
    };
    sink_.events.clear();
    SetWindowPos(handle_, nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(has(sink_.events, FormEvent::Kind::Resize));
    EXPECT_FALSE(has(sink_.events, FormEvent::Kind::Paint));
    ShowWindow(handle_, SW_MINIMIZE);
    pump();
    sink_.events.clear();
    ShowWindow(handle_, SW_RESTORE);
    EXPECT_TRUE(has(sink_.events, FormEvent::Kind::Resize));
    EXPECT_TRUE(has(sink_.events, FormEvent::Kind::Paint));
    // The loop draws into the minimised window too: nothing to show, nothing to fail.
    ShowWindow(handle_, SW_MINIMIZE);
    window_->present(form_->Canvas, {{0, 0, 10, 10}}, false);
    window_->present(form_->Canvas, {}, true);
}

// A part of the window that must be drawn again is handed to the loop, which decides whether
// the form paints or the picture is only shown again.
TEST_F(Win32WindowTest, APartToDrawAgainIsAnExpose) {
    open();
    InvalidateRect(handle_, nullptr, FALSE);
    EXPECT_EQ(pump(), std::vector<FormEvent>{FormEvent{FormEvent::Kind::Expose}});
    EXPECT_EQ(pump(), std::vector<FormEvent>{}) << "the part was drawn";
}

TEST_F(Win32WindowTest, TheWindowIsNeverSmallerThanThePicture) {
    open();
    SetWindowPos(handle_, nullptr, 0, 0, 100, 80, SWP_NOZORDER | SWP_NOACTIVATE);
    const SIZE client = clientSize(handle_);
    EXPECT_EQ(client.cx, PictureWidth);
    EXPECT_EQ(client.cy, PictureHeight);
}

bool anyKey(const std::vector<FormEvent>& events) {
    return std::any_of(events.begin(), events.end(),
                       [](const FormEvent& event) { return event.kind == FormEvent::Kind::Key; });
}

RECT monitorArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcMonitor;
}

bool framed(HWND window) {
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
}

// F11 and Alt+Enter switch to borderless full screen on the window's display and back to the
// framed window as it was; the game is handed neither key, nor their repeats.
TEST_F(Win32WindowTest, F11AndAltEnterSwitchFullScreenAndBack) {
    const struct {
        const char* name;
        UINT message;
        WPARAM virtualKey;
        LPARAM flags;
    } keys[] = {{"F11", WM_KEYDOWN, VK_F11, 1},
                {"Alt+Enter", WM_SYSKEYDOWN, VK_RETURN, 1 | AltDown}};
    open();
    resizeClient(PictureWidth + 40, PictureHeight + 20);
    const RECT monitor = monitorArea(handle_);
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        EXPECT_FALSE(anyKey(afterPosting(key.message, key.virtualKey, key.flags)));
        EXPECT_FALSE(framed(handle_));
        EXPECT_EQ(clientSize(handle_).cx, monitor.right - monitor.left);
        EXPECT_EQ(clientSize(handle_).cy, monitor.bottom - monitor.top);
        constexpr LPARAM Repeat = LPARAM(1) << 30;
        EXPECT_FALSE(anyKey(afterPosting(key.message, key.virtualKey, key.flags | Repeat)));
        EXPECT_FALSE(framed(handle_)) << "held, the key does not switch back";
        EXPECT_FALSE(anyKey(afterPosting(key.message, key.virtualKey, key.flags)));
        EXPECT_TRUE(framed(handle_));
        EXPECT_EQ(clientSize(handle_).cx, PictureWidth + 40);
        EXPECT_EQ(clientSize(handle_).cy, PictureHeight + 20);
    }
}

// The command line's scale sizes the window; --fullscreen opens it full screen.
TEST_F(Win32WindowTest, TheWindowOptionsScaleItOrOpenItFullScreen) {
    // A small picture, so that twice its size fits the smallest screen Wine may take for its
    // own (it never makes a window larger than that).
    TFormDesign small = design(0, 0);
    small.ClientWidth = 200;
    small.ClientHeight = 150;
    window_->setWindowOptions({false, 2});
    open(small);
    EXPECT_EQ(clientSize(handle_).cx, 400);
    EXPECT_EQ(clientSize(handle_).cy, 300);
    window_.reset();
    window_.emplace();
    window_->setWindowOptions({true, 0});
    open();
    const RECT monitor = monitorArea(handle_);
    EXPECT_FALSE(framed(handle_));
    EXPECT_EQ(clientSize(handle_).cx, monitor.right - monitor.left);
    EXPECT_FALSE(anyKey(afterPosting(WM_KEYDOWN, VK_F11, 1)));
    EXPECT_EQ(clientSize(handle_).cx, PictureWidth) << "back to the picture's size";
}

struct PlaceCase {
    const char* name;
    int left;
    int top;
};

class WindowPlaceTest : public Win32WindowTest, public ::testing::WithParamInterface<PlaceCase> {};

// At its place where it fits there, else moved in to lie inside the work area; with the
// picture's size as its client area (Wine's display is not a dense one).
TEST_P(WindowPlaceTest, TheWindowOpensWithThePicturesSizeInsideTheWorkArea) {
    open(GetParam().left, GetParam().top);
    RECT outer{};
    GetWindowRect(handle_, &outer);
    const RECT work = workArea(handle_);
    EXPECT_EQ(clientSize(handle_).cx, PictureWidth);
    EXPECT_EQ(clientSize(handle_).cy, PictureHeight);
    EXPECT_TRUE(outer.left >= work.left && outer.top >= work.top && outer.right <= work.right &&
                outer.bottom <= work.bottom)
        << "at " << outer.left << ", " << outer.top << " to " << outer.right << ", "
        << outer.bottom;
    if (GetParam().left == 241) {
        EXPECT_EQ(std::make_pair(outer.left, outer.top), std::make_pair(LONG(241), LONG(118)));
    }
}

INSTANTIATE_TEST_SUITE_P(Places, WindowPlaceTest,
                         ::testing::Values(PlaceCase{"AtItsPlace", 241, 118},
                                           PlaceCase{"PastTheBottomRight", 100000, 100000},
                                           PlaceCase{"PastTheTopLeft", -100000, -100000}),
                         [](const ::testing::TestParamInfo<PlaceCase>& place) {
                             return std::string(place.param.name);
                         });

} // namespace
} // namespace zarvok::test
