#pragma once
// The form's loop, the same for every backend: it takes the events a backend translates, runs
// the form's handlers one at a time in the toolkit's order (input, then a paint, then the
// timer), shows the picture after each, drives the form's timer, paces the pacing delay's
// frames, keeps the error box's rules, and repeats held keys. A backend only waits for its
// native events and translates them (WindowBackend.h).
#include "core/controls/HeldKeys.h"
#include "core/loop/BoxAftermath.h"
#include "core/loop/ShownPicture.h"
#include "core/loop/TimerSchedule.h"
#include "core/loop/WindowBackend.h"
#include "core/services/Services.h"
#include "core/toolkit/FormEvent.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace zarvok {

class ReplayRecorder;
struct Replay;

// How long a replay that goes on to another form keeps its last picture on show.
inline constexpr std::uint64_t ReplayEndShownMs = 2000;

class FormLoop final : public FramePresenter, public ErrorReporter, private EventSink {
  public:
    explicit FormLoop(WindowBackend& backend);

    // Kept ready while a game runs (the form's timer is enabled); must outlive run.
    void setSoundDevice(SoundDevice& sound) { sound_ = &sound; }
    // Records every handler run, its errors and its picture's checksum; must outlive run.
    void setRecorder(ReplayRecorder& recorder) { recorder_ = &recorder; }
    void stopRecording() { recorder_ = nullptr; }
    // Whether a present sends only what differs from what the window shows (the default), or
    // every area the canvas changed (a backend whose present costs nothing).
    void setComparesWithShown(bool compares) { comparesWithShown_ = compares; }

    // Where reported errors are echoed: it is handed each report's lines, "zarvok: <message>\n",
    // whole (stderr by default; none: nullptr).
    using ErrorEcho = std::function<void(const std::string& lines)>;
    void setErrorEcho(ErrorEcho echo) { echo_ = std::move(echo); }
    // Whether the box of an error met with a file says under its message where the file was
    // looked for, as the echo always does (for a program whose output nobody sees).
    void setBoxSaysWhere(bool says) { boxSaysWhere_ = says; }

    // Opens the window, runs FormCreate, shows the window with a first paint and runs the form's
    // events until it closes or the program is asked to end. Returns the exit status. A loop may
    // run one form after another in the same window (the level editor and its play-tests).
    int run(TForm& form);
    // Runs after every handler of the forms this loop runs, once the picture is shown: to watch
    // the form's state from outside it.
    void setHandlerWatch(std::function<void()> watch) { watch_ = std::move(watch); }
    // Queues a key press for the form, as if typed.
    void queueKey(std::uint16_t key);
    // Whether the last run ended because the program was asked to end (FormEvent::Kind::Quit).
    bool quitAsked() const { return quitAsked_; }
    // Whether the form has painted its first picture.
    bool firstPaintDone() const { return firstPaintDone_; }
    // The window's clipboard, for the forms that copy and paste (the level editor).
    Clipboard& clipboard() { return backend_.clipboard(); }
    // Plays a replay back in the window at its recorded pace: the window's own input is ignored,
    // but Esc and the close button end it. The form's services must answer from the replay.
    // beforeStep runs before each recorded handler (to hand its recorded answers to the
    // services).
    // With holdLastPicture false it returns once the replay is over and its last picture has
    // been shown ReplayEndShownMs (Esc cuts that short), for the window to go on to another form;
    // replayLeftWindowOpen() then says whether it ended by itself or by Esc, not by the window's
    // closing or the program's end.
    int runReplay(TForm& form, const Replay& replay,
                  const std::function<void(std::size_t step)>& beforeStep,
                  bool holdLastPicture = true);
    bool replayLeftWindowOpen() const { return replayEscaped_ || !quit_; }

    // Runs the handler of one event as the loop does, with its present; for a backend that
    // drives the form itself (tests, a replay checked without a window). Create, Paint, Key,
    // Click, Drag, FocusLost (deactivates at once) and Timer run handlers; false when the handler
    // reported an error, or the timer was off.
    bool dispatch(TForm& form, const FormEvent& event);

    void presentPacedFrame() override;
    // "zarvok: <message>" on stderr and an error box over the window.
    void showError(const std::string& message) override;
    // The same, with a line under the message on where the file was looked for.
    void showFileError(const std::string& message, const std::string& file) override;

  private:
    void post(const FormEvent& event) override;
    bool endRequested() const override { return quit_; }
    bool closeAgreed();

    bool finished() const { return quit_ || form_->Closed(); }
    std::uint64_t nowMs() { return backend_.nowUs() / 1000; }
    void start(TForm& form);
    void startRun();
    void eventLoop();
    void waitForWork();
    void handleQueued();
    void handle(const FormEvent& event);
    void keyRepeat();
    void checkFocusAfterBox();
    void runPaintOrTimer();
    bool runFormHandler(const FormEvent& event);
    bool runHandlerOf(const FormEvent& event);
    void afterHandler(bool recorded);
    void present();
    void presentWhole();
    void waitUntil(std::uint64_t atMs);
    void handleDuringReplay(const FormEvent& event);
    void report(const std::string& message, const std::string& where);

    WindowBackend& backend_;
    TForm* form_ = nullptr;
    SoundDevice* sound_ = nullptr;
    ReplayRecorder* recorder_ = nullptr;
    ErrorEcho echo_;
    bool boxSaysWhere_ = false;
    bool replaying_ = false;
    bool replayEscaped_ = false;
    std::uint64_t startMs_ = 0;
    bool comparesWithShown_ = true;
    bool shown_ = false;
    bool quit_ = false;
    bool quitAsked_ = false;
    bool paintPending_ = false;
    bool wholePending_ = true;
    bool firstPaintDone_ = false;
    std::string shownCaption_;
    std::deque<FormEvent> queue_;
    TimerSchedule timer_;
    // When the loop last began to wait: a beat due after it fell due while nothing ran.
    std::uint64_t idleSinceMs_ = 0;
    BoxAftermath boxAftermath_;
    HeldKeyRepeat repeat_;
    ShownPicture shownPicture_;
    std::function<void()> watch_;
};

} // namespace zarvok
