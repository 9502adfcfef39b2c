#pragma once
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Services.h"
#include "platform/Timer.h"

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

// Where the picture sits in a window of a given size: scaled to fit with its aspect kept, by a
// whole factor where one fits, and centred.
struct PictureLayout {
    int x = 0;
    int y = 0;
    int width = ClientWidth;
    int height = ClientHeight;

    // The picture pixel under a window pixel; false outside the picture.
    bool toPicture(int windowX, int windowY, int& pictureX, int& pictureY) const;
};

PictureLayout fitPicture(int windowWidth, int windowHeight);

// When the form's timer fires: every Interval ms while Enabled, the first event one interval
// after it is enabled (or its interval changes); events that fall due while a handler runs are
// not made up. Times are in milliseconds.
class TimerSchedule {
  public:
    // Takes the timer's Enabled and Interval as a handler left them.
    void update(const TTimer* timer, std::uint64_t now);
    // Moves on as the timer's event starts: one interval after the previous due time, or one
    // interval after now when that has passed already.
    void fired(std::uint64_t now);
    bool due(std::uint64_t now) const { return running_ && now >= next_; }
    // Milliseconds until the next event; -1 while the timer does not run.
    int waitMs(std::uint64_t now) const;

  private:
    bool running_ = false;
    int interval_ = 0;
    std::uint64_t next_ = 0;
};

// The real window: runs the form's handlers from SDL's events and its timer, presents the
// form's picture after each of them, and shows errors in a box.
class SdlApplication final : public FramePresenter, public ErrorReporter {
  public:
    // Initialises SDL's video; throws NoDisplayError when there is no display.
    SdlApplication();
    ~SdlApplication() override;
    SdlApplication(const SdlApplication&) = delete;
    SdlApplication& operator=(const SdlApplication&) = delete;

    // The window's icon; set before run.
    void setIcon(const Picture& icon);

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
