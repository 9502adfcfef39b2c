#pragma once
// The test backend: no window and no audio device. Tests step the timer by hand, script the
// random source and the clock, and read what the media player was asked to do. The handlers run
// through the form's loop (FormLoop), as every backend's do.
#include "core/loop/FormLoop.h"
#include "core/loop/ShownPicture.h"
#include "core/services/Clipboard.h"
#include "core/services/DiskFiles.h"
#include "core/services/MersenneRandom.h"
#include "core/services/Services.h"
#include "core/toolkit/Form.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zarvok {

class FixedClock final : public Clock {
  public:
    TimeOfDay time{12, 0, 0};
    std::int64_t counterSample = 1'600'000'000'000; // one draw per pacing delay
    TimeOfDay localTimeOfDay() override { return time; }
    std::uint64_t seedFromClock() override { return ++seeds; }
    std::int64_t pacingCounterSample() override { return counterSample; }
    std::uint64_t seeds = 0; // how often the clock was asked for a seed
};

// Hands out scripted values first, then a seeded generator's.
class ScriptedRandom final : public RandomSource {
  public:
    std::deque<double> script;
    int draws = 0;
    int reseeds = 0;
    double next() override;
    void reseed(std::uint64_t seed) override;

  private:
    MersenneRandom fallback_{12345};
};

// Counts the paced frames and shows, as a window would, only the areas the canvas reports as
// changed: window holds what a window that copies just those areas would show.
class CountingPresenter final {
  public:
    int frames = 0;
    std::vector<PixelArea> lastAreas;  // the areas of the last present
    std::vector<std::uint32_t> window; // black until the first present
    // A second window that is copied only what differs from what it shows, as the desktop's is;
    // kept only when a test asks for it, since comparing every present costs time.
    bool keepsDifferencesWindow = false;
    ShownPicture shown;
    std::vector<PixelArea> lastDifferingAreas;
    std::vector<std::uint32_t> differencesWindow;
    // Copies the canvas's changed areas into the window, and (when kept) the parts of them that
    // differ from what the second window shows into that one.
    void present(const TCanvas& canvas);
};

// Checks wave files as every backend's device does (readWaveFile), and records "open NAME",
// "play NAME", "stop".
class RecordingSoundDevice final : public SoundDevice {
  public:
    std::vector<std::string> log;
    std::unique_ptr<Sound> load(const std::string& path) override;
    void play(Sound& sound) override;
    void stop() override { log.push_back("stop"); }
};

class RecordingErrors final : public ErrorReporter {
  public:
    std::vector<std::string> messages;
    void showError(const std::string& message) override { messages.push_back(message); }
};

// A clipboard in memory that can be as unkind as a system's: held by another program (every put
// and take fails with the system's words), holding no text, or holding what a chat program
// copies (the code with spaces and a line end around it, which a test writes into text).
class TestClipboard final : public Clipboard {
  public:
    std::optional<std::string> text; // none: the clipboard holds no text
    std::string unavailable;         // not empty: every put and take fails with these words
    ClipboardPut::Outcome putOutcome = ClipboardPut::Outcome::Copied; // Shared: a share sheet
    int puts = 0;
    ClipboardPut putText(const std::string& given) override;
    ClipboardText takeText() override;
};

// What the headless backend cannot make itself: text and pictures, which need a platform's font
// and decoder, with the default caption colour. The test build defines headlessMedia().
DrawingServices headlessMedia();

// The loop's window: no window, a clock that moves only as far as the loop waits, boxes that
// are recorded and closed at once.
class HeadlessWindow final : public WindowBackend {
  public:
    HeadlessWindow(CountingPresenter& presenter, RecordingErrors& errors)
        : presenter_(presenter), errors_(errors) {}
    void openWindow(const TForm&) override {}
    void showWindow() override {}
    void setCaption(const std::string&) override {}
    std::uint64_t nowUs() override { return nowUs_; }
    void waitForEvents(int timeoutMs, EventSink&) override;
    void waitForNextFrame(EventSink&) override { ++presenter_.frames; }
    void present(const TCanvas& canvas, const std::vector<PixelArea>&, bool) override {
        presenter_.present(canvas);
    }
    bool hasFocus() override { return true; }
    BoxOutcome showBox(const std::string&, const std::string& message, EventSink&) override;
    Clipboard& clipboard() override { return clipboard_; }
    TestClipboard& testClipboard() { return clipboard_; }

  private:
    TestClipboard clipboard_;
    CountingPresenter& presenter_;
    RecordingErrors& errors_;
    std::uint64_t nowUs_ = 1'000'000;
};

// All services of the headless backend, and the handler calls of the form's loop.
class HeadlessPlatform {
  public:
    HeadlessPlatform();

    FixedClock clock;
    ScriptedRandom random;
    DiskFiles files;
    CountingPresenter presenter;
    RecordingSoundDevice sound;
    RecordingErrors errors;
    HeadlessWindow window{presenter, errors};
    FormLoop loop{window};

    // The services above, with the default caption colour unless a test sets drawing's.
    PlatformServices services();

    // Each runs one handler as the loop would: an exception is reported, not thrown.
    bool create(TForm& form);
    bool paint(TForm& form);
    bool key(TForm& form, std::uint16_t virtualKey);
    bool click(TForm& form, int x, int y, int button = 1);
    // The pointer moved to x, y with button held, as a backend posts it while a button is down.
    bool drag(TForm& form, int x, int y, int button = 0);
    bool deactivate(TForm& form);
    // One timer event, when the form's timer is enabled; false when it was not.
    bool tick(TForm& form);

    // What the forms draw with: the test build's text and pictures, the default caption
    // colour unless a test gives another, as a backend may.
    DrawingServices drawing;
};

} // namespace zarvok
