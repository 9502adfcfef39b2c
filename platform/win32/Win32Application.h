#pragma once
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Services.h"

#include <memory>
#include <string>

namespace zarvok {

// The real window on Windows: runs the form's handlers from the window's messages and its
// SetTimer timer, presents the form's picture with StretchDIBits after each of them, and shows
// errors in a MessageBox.
class Win32Application final : public FramePresenter, public ErrorReporter {
  public:
    Win32Application();
    ~Win32Application() override;
    Win32Application(const Win32Application&) = delete;
    Win32Application& operator=(const Win32Application&) = delete;

    // Opens the window for the form, runs FormCreate, shows the window and runs the message loop
    // until the form closes or the window is closed. Returns the exit status.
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
