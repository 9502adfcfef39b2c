#pragma once
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Services.h"
#include "platform/sdl/WindowOptions.h"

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

// The real window: runs the form's handlers from SDL's events and its timer, presents the
// form's picture after each of them, and shows errors in a box.
class SdlApplication final : public FramePresenter, public ErrorReporter {
  public:
    // Sets the environment that SDL's video start reads (see prepareX11Connection and
    // noMessageBusLaunch). Call it first thing, before any other thread runs: changing the
    // environment while another thread reads it is undefined.
    static void prepareProcess();
    // Initialises SDL's video; throws NoDisplayError when there is no display.
    SdlApplication();
    ~SdlApplication() override;
    SdlApplication(const SdlApplication&) = delete;
    SdlApplication& operator=(const SdlApplication&) = delete;

    // The window's icon; set before run.
    void setIcon(const Picture& icon);
    // Full screen and the window's scale from the command line; set before run.
    void setWindowOptions(const WindowOptions& options);
    // The sound device, kept ready while a game runs (the form's timer is enabled); set before
    // run, and it must last until run returns.
    void setSoundDevice(SoundDevice& sound);

    // Opens the window for the form, runs FormCreate, shows the window and runs the event loop
    // until the form closes or the program is asked to quit. Returns the exit status.
    int run(TForm& form);

    // Presents the form's picture, then waits until one frame (1/60 s) after the previous one.
    void presentPacedFrame() override;

    // "zarvok: <message>" on stderr and an error box over the window.
    void showError(const std::string& message) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zarvok
