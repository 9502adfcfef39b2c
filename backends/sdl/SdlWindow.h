#pragma once
#include "core/controls/WindowMode.h"
#include "core/loop/WindowBackend.h"
#include "core/services/Services.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace zarvok {

// Raised when no window can be opened because there is no display.
class NoDisplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The desktop window through SDL: its events for the form's loop, its picture (on X11 sent
// through the window's own side of the connection), full screen, controllers and the error box.
class SdlWindow final : public WindowBackend {
  public:
    // Sets the environment that SDL's video start reads (see prepareX11Connection and
    // noMessageBusLaunch). Call it first thing, before any other thread runs: changing the
    // environment while another thread reads it is undefined.
    static void prepareProcess();
    // Initialises SDL's video; throws NoDisplayError when there is no display.
    SdlWindow();
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The window's icon; set before the window opens.
    void setIcon(const Picture& icon);
    // Full screen and the window's scale from the command line; set before the window opens.
    void setWindowOptions(const WindowOptions& options);

    void openWindow(const TForm& form) override;
    void showWindow() override;
    void setCaption(const std::string& caption) override;
    std::uint64_t nowUs() override;
    void waitForEvents(int timeoutMs, EventSink& sink) override;
    void present(const TCanvas& canvas, const std::vector<PixelArea>& areas, bool whole) override;
    bool hasFocus() override;
    BoxOutcome showBox(const std::string& title, const std::string& message,
                       EventSink& sink) override;
    void firstPictureShown() override;
    void loopEnded(const TForm& form) override;
    Clipboard& clipboard() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zarvok
