#pragma once
// What a windowed backend does for the form's loop (FormLoop.h): its own window, events, clock,
// picture and box. Everything the backends would write alike is the loop's.
#include "core/services/Clipboard.h"
#include "core/toolkit/Canvas.h"
#include "core/toolkit/Form.h"
#include "core/toolkit/FormEvent.h"
#include "core/toolkit/PixelArea.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zarvok {

// Where a backend hands the events it translated.
class EventSink {
  public:
    virtual ~EventSink() = default;
    virtual void post(const FormEvent& event) = 0;
    // Whether the program has been asked to end (a Close was posted).
    virtual bool endRequested() const = 0;
};

enum class BoxOutcome {
    Dismissed,   // the player closed it
    Quit,        // the program was asked to end while it was open
    Unavailable, // it could not be shown
};

// Microseconds of a counter that runs at frequency ticks a second, in two parts so that the
// product never overflows (a nanosecond counter times a million would after five hours).
std::uint64_t ticksToMicroseconds(std::uint64_t ticks, std::uint64_t frequency);

class WindowBackend {
  public:
    virtual ~WindowBackend() = default;

    // Opens the form's window, hidden: its design's caption, place and size, at the dense
    // display's scale (openingScale) and kept on its display (placeWindow), never smaller than
    // the picture.
    virtual void openWindow(const TForm& form) = 0;
    // Shows the window once FormCreate has run.
    virtual void showWindow() = 0;
    virtual void setCaption(const std::string& caption) = 0;

    // A steady clock in microseconds.
    virtual std::uint64_t nowUs() = 0;
    // Waits until a native event arrives or timeoutMs ms pass (-1 waits on, 0 only looks), and
    // posts what arrived, translated, to sink. Keys the game never reads are not posted.
    virtual void waitForEvents(int timeoutMs, EventSink& sink) = 0;
    // The pacing delay's wait, after its present: until one display frame (1/60 s) after the
    // previous one. By default timed on nowUs with waitForEvents; it returns at once once the
    // program is asked to end, so a handler that paces runs out and the program ends.
    virtual void waitForNextFrame(EventSink& sink);

    // Shows the picture: the areas that differ from what the window shows, or all of it.
    virtual void present(const TCanvas& canvas, const std::vector<PixelArea>& areas,
                         bool whole) = 0;
    // Whether the window has the keyboard focus now.
    virtual bool hasFocus() = 0;
    // Shows an error box over the window and waits until it is closed. Events of the window
    // that arrive meanwhile go to sink, which keeps the input for after the box.
    virtual BoxOutcome showBox(const std::string& title, const std::string& message,
                               EventSink& sink) = 0;
    // The first picture is on the screen: work that need not delay it may start.
    virtual void firstPictureShown() {}
    // The loop has ended, with the form's last picture.
    virtual void loopEnded(const TForm& /*form*/) {}
    // The window's clipboard; by default one that says the window has none.
    virtual Clipboard& clipboard();

  private:
    std::uint64_t lastFrameUs_ = 0;
};

} // namespace zarvok
