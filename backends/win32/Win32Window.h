#pragma once
#include "backends/win32/WinApi.h"
#include "backends/win32/WinClipboard.h"
#include "backends/win32/WinGamepads.h"
#include "backends/win32/WinInput.h"
#include "core/controls/WindowMode.h"
#include "core/loop/WindowBackend.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zarvok {

// The game's window on Windows: its window class and procedure, which translates the window's
// messages for the form's loop, its message pump, full screen, the controllers, the picture
// drawn with StretchDIBits and the error box as a MessageBox. The form's loop (FormLoop) does the
// rest.
class Win32Window final : public WindowBackend {
  public:
    // Registers the window class; throws std::runtime_error when it cannot.
    Win32Window();
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Full screen and the window's scale from the command line; set before the window opens.
    void setWindowOptions(const WindowOptions& options) { options_ = options; }

    // Throws std::runtime_error when the window cannot be opened.
    void openWindow(const TForm& form) override;
    void showWindow() override;
    void setCaption(const std::string& caption) override;
    std::uint64_t nowUs() override;
    void waitForEvents(int timeoutMs, EventSink& sink) override;
    void present(const TCanvas& canvas, const std::vector<PixelArea>& areas, bool whole) override;
    bool hasFocus() override;
    BoxOutcome showBox(const std::string& title, const std::string& message,
                       EventSink& sink) override;
    Clipboard& clipboard() override { return clipboard_; }

  private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void post(FormEvent::Kind kind);
    void post(const FormEvent& event);
    void pumpMessages();
    void placeOnDisplay(const TForm& form);
    SIZE outerSize(int clientWidth, int clientHeight) const;
    void sizeChanged(WPARAM sizeType);
    void postClick(UINT message, WPARAM wParam, LPARAM lParam);
    void postDrag(WPARAM wParam, LPARAM lParam);
    void postAtPoint(FormEvent event, LPARAM lParam);
    void keepMinimumSize(MINMAXINFO& limits) const;
    void keepMinimumSize(WINDOWPOS& position) const;
    bool keyDown(UINT message, WPARAM wParam, LPARAM lParam);
    void switchWindowMode();
    void enterFullscreen();
    void leaveFullscreen();
    void pollGamepads();

    HINSTANCE instance_;
    HWND window_ = nullptr;
    WinClipboard clipboard_;
    EventSink* sink_ = nullptr; // where the procedure posts; set by each wait and box
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    bool shown_ = false;
    WPARAM sizeType_ = SIZE_RESTORED;
    LONGLONG counterFrequency_ = 1;
    WindowOptions options_;
    WindowModeKeyPresses windowModeKeys_;
    bool fullscreen_ = false;
    WINDOWPLACEMENT windowedPlacement_{}; // where the window was before full screen
    WinGamepads gamepads_;
};

} // namespace zarvok
