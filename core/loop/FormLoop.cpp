#include "core/loop/FormLoop.h"

#include "core/files/FileError.h"
#include "core/replay/PictureChecksum.h"
#include "core/replay/ReplayRecording.h"
#include "core/toolkit/Application.h"

#include <algorithm>
#include <cstdio>

namespace zarvok {

namespace {

// The sooner of two waits in milliseconds, where -1 waits for ever.
int soonerWait(int first, int second) {
    if (first < 0) return second;
    if (second < 0) return first;
    return std::min(first, second);
}

bool isInput(FormEvent::Kind kind) {
    switch (kind) {
    case FormEvent::Kind::Key:
    case FormEvent::Kind::Click:
    case FormEvent::Kind::Drag:
    case FormEvent::Kind::FocusLost:
    case FormEvent::Kind::HoldKey:
    case FormEvent::Kind::ReleaseKey: return true;
    default: return false;
    }
}

FormEvent keyEvent(std::uint16_t key) {
    FormEvent event{FormEvent::Kind::Key};
    event.key = key;
    return event;
}

void echoOnStderr(const std::string& lines) {
    std::fwrite(lines.data(), 1, lines.size(), stderr);
    std::fflush(stderr);
}

} // namespace

FormLoop::FormLoop(WindowBackend& backend) : backend_(backend), echo_(echoOnStderr) {}

void FormLoop::start(TForm& form) {
    form_ = &form;
    startMs_ = nowMs();
    shownCaption_ = form.Caption;
    if (recorder_) form.Canvas.keepWrittenTexts(true);
}

// What one form's run leaves behind is not the next one's.
void FormLoop::startRun() {
    quit_ = false;
    quitAsked_ = false;
    replaying_ = false;
    replayEscaped_ = false;
    shown_ = false;
    paintPending_ = false;
    wholePending_ = true;
    firstPaintDone_ = false;
    queue_.clear();
    timer_ = TimerSchedule{};
    boxAftermath_ = BoxAftermath{};
    repeat_ = HeldKeyRepeat{};
    shownPicture_ = ShownPicture{};
}

void FormLoop::queueKey(std::uint16_t key) {
    queue_.push_back(keyEvent(key));
}

int FormLoop::run(TForm& form) {
    startRun();
    start(form);
    backend_.openWindow(form);
    runFormHandler(FormEvent{FormEvent::Kind::Create});
    if (finished()) return 0;
    backend_.showWindow();
    shown_ = true;
    // The first paint after start-up, shown whole.
    paintPending_ = true;
    wholePending_ = true;
    eventLoop();
    backend_.loopEnded(form);
    return 0;
}

void FormLoop::eventLoop() {
    while (!finished()) {
        waitForWork();
        handleQueued();
        checkFocusAfterBox();
        keyRepeat();
        if (finished()) break;
        runPaintOrTimer();
    }
}

// Sleeps until an event arrives, the timer falls due, a held key repeats or a focus check waits;
// returns at once when work waits.
void FormLoop::waitForWork() {
    const std::uint64_t now = nowMs();
    int timeout = timer_.waitMs(now);
    timeout = soonerWait(timeout, repeat_.waitMs(now));
    if (const auto check = boxAftermath_.msUntilFocusCheck(now))
        timeout = soonerWait(timeout, int(*check));
    if (paintPending_ || !queue_.empty()) timeout = 0;
    idleSinceMs_ = now;
    backend_.waitForEvents(timeout, *this);
}

void FormLoop::handleQueued() {
    while (!finished() && !queue_.empty()) {
        const FormEvent event = queue_.front();
        queue_.pop_front();
        if (replaying_)
            handleDuringReplay(event);
        else
            handle(event);
    }
}

void FormLoop::handle(const FormEvent& event) {
    switch (event.kind) {
    case FormEvent::Kind::Key:
    case FormEvent::Kind::Click:
    case FormEvent::Kind::Drag: runFormHandler(event); break;
    case FormEvent::Kind::FocusLost:
        // Focus that went to another program deactivates the form; focus taken by our own error
        // boxes does not, however many came one after the other.
        if (boxAftermath_.focusLost(nowMs()) == BoxAftermath::FocusLoss::Deactivate)
            runFormHandler(event);
        break;
    case FormEvent::Kind::Expose:
        // Our own box's closing exposes the window: show the picture, run no paint.
        wholePending_ = true;
        if (boxAftermath_.exposeFromBox(nowMs()))
            present();
        else
            paintPending_ = true;
        break;
    case FormEvent::Kind::Paint:
        paintPending_ = true;
        wholePending_ = true;
        break;
    case FormEvent::Kind::Resize: presentWhole(); break;
    case FormEvent::Kind::Close:
    case FormEvent::Kind::Quit: quit_ = true; break;
    case FormEvent::Kind::HoldKey:
        repeat_.press(event.key, event.source, nowMs());
        runFormHandler(keyEvent(event.key));
        break;
    case FormEvent::Kind::ReleaseKey: repeat_.release(event.key, event.source); break;
    case FormEvent::Kind::Create:
    case FormEvent::Kind::Timer: break;
    }
}

void FormLoop::keyRepeat() {
    if (finished()) return;
    if (const std::optional<std::uint16_t> key = repeat_.due(nowMs()))
        runFormHandler(keyEvent(*key));
}

// A loss of focus reported just after a box closed counts only when the window still lacks the
// focus once the box's own focus changes have settled.
void FormLoop::checkFocusAfterBox() {
    if (finished() || !boxAftermath_.takeDueFocusCheck(nowMs())) return;
    if (!backend_.hasFocus()) runFormHandler(FormEvent{FormEvent::Kind::FocusLost});
}

// A paint comes before the timer; one of them per turn, so input waits no longer than one
// handler.
void FormLoop::runPaintOrTimer() {
    if (paintPending_) {
        paintPending_ = false;
        // Set before the handler, so that the watch after it sees the first paint done.
        const bool first = !firstPaintDone_;
        firstPaintDone_ = true;
        runFormHandler(FormEvent{FormEvent::Kind::Paint});
        if (first) backend_.firstPictureShown();
    } else if (timer_.due(nowMs())) {
        timer_.fired(idleSinceMs_);
        runFormHandler(FormEvent{FormEvent::Kind::Timer});
    }
}

bool FormLoop::runFormHandler(const FormEvent& event) {
    // Drags are never recorded: the game ignores them, so its replays hold none.
    const bool recorded = recorder_ && event.kind != FormEvent::Kind::Drag;
    if (recorded) recorder_->beginStep(event, nowMs() - startMs_);
    const bool ran = runHandlerOf(event);
    afterHandler(recorded);
    return ran;
}

bool FormLoop::runHandlerOf(const FormEvent& event) {
    TForm& form = *form_;
    switch (event.kind) {
    case FormEvent::Kind::Create: return runHandler([&form] { form.FormCreate(); }, *this);
    case FormEvent::Kind::Paint: return runHandler([&form] { form.FormPaint(); }, *this);
    case FormEvent::Kind::Key: {
        std::uint16_t key = event.key;
        return runHandler([&form, &key, &event] { form.FormShiftedKeyDown(key, event.shift); },
                          *this);
    }
    case FormEvent::Kind::Click:
        return runHandler([&] { form.FormMouseDown(event.button, event.x, event.y); }, *this);
    case FormEvent::Kind::Drag:
        return runHandler([&] { form.FormMouseMove(event.button, event.x, event.y); }, *this);
    case FormEvent::Kind::FocusLost: return runHandler([&form] { form.FormDeactivate(); }, *this);
    case FormEvent::Kind::Timer: {
        TTimer* timer = form.FormTimer();
        return timerRuns(timer) && runHandler(timer->OnTimer, *this);
    }
    default: return false;
    }
}

// After every handler: the picture shown, the timer and the caption followed, the sound device
// told whether a game runs, and the timer's pace and the picture of a recorded handler recorded.
void FormLoop::afterHandler(bool recorded) {
    present();
    const TTimer* formTimer = form_->FormTimer();
    timer_.update(formTimer, nowMs());
    if (sound_) sound_->stayAwake(formTimer && formTimer->Enabled);
    if (shown_ && form_->Caption != shownCaption_) {
        shownCaption_ = form_->Caption;
        backend_.setCaption(shownCaption_);
    }
    if (recorded) {
        recorder_->pace(timerPace(formTimer));
        recorder_->picture(pictureChecksum(*form_, comparedAreaOf(*form_, recorder_->version())));
    }
    form_->Canvas.forgetWrittenTexts();
    if (watch_) watch_();
}

// Shows what the form drew since the last present and the window does not show yet: the pixels
// that differ, or the whole picture after the window lost what it showed. A hidden window is
// sent nothing; it is shown whole.
void FormLoop::present() {
    if (!form_ || !shown_) return;
    TCanvas& canvas = form_->Canvas;
    const bool whole = wholePending_;
    std::vector<PixelArea> areas;
    if (!whole) areas = comparesWithShown_ ? shownPicture_.changes(canvas) : canvas.changedAreas();
    backend_.present(canvas, areas, whole);
    // After sending, so that the first picture is not kept waiting by the copy.
    if (whole && comparesWithShown_) shownPicture_.showWhole(canvas);
    canvas.forgetChanges();
    wholePending_ = false;
}

void FormLoop::presentWhole() {
    wholePending_ = true;
    present();
}

void FormLoop::presentPacedFrame() {
    present();
    backend_.waitForNextFrame(*this);
}

void FormLoop::showError(const std::string& message) {
    report(message, "");
}

void FormLoop::showFileError(const std::string& message, const std::string& file) {
    report(message, lookedForLine(file));
}

// The message, and where given the line that says where its file was looked for: on the echo,
// in the recording (the message alone, which is the same in any folder) and in the box.
void FormLoop::report(const std::string& message, const std::string& where) {
    if (echo_)
        echo_("zarvok: " + message + '\n' + (where.empty() ? "" : "zarvok: " + where + '\n'));
    if (recorder_) recorder_->error(message);
    // Once the program is asked to end, the errors of the handler still running go to stderr.
    if (quit_) return;
    const std::string title = form_ ? form_->ErrorBoxTitle : "Error";
    const std::string text = boxSaysWhere_ && !where.empty() ? message + "\n" + where : message;
    // Behind the box, the window shows what the handler drew until its error, as a window drawn
    // on at once would.
    present();
    boxAftermath_.opened();
    if (backend_.showBox(title, text, *this) == BoxOutcome::Quit) quit_ = true;
    boxAftermath_.closed(nowMs());
}

// What arrives while a box is open: the window shows its picture again when uncovered or
// resized at once, the input waits for the box to close, a close ends the program.
void FormLoop::post(const FormEvent& event) {
    if (event.kind == FormEvent::Kind::Quit) {
        quit_ = quitAsked_ = true;
        return;
    }
    if (event.kind == FormEvent::Kind::Close) {
        if (boxAftermath_.open() || closeAgreed()) quit_ = true;
        return;
    }
    if (boxAftermath_.open() && !isInput(event.kind)) {
        presentWhole();
        return;
    }
    queue_.push_back(event);
}

// Whether the form lets its window close; what it drew to say why not is shown.
bool FormLoop::closeAgreed() {
    if (!form_ || replaying_) return true;
    const bool agreed = form_->FormCloseQuery();
    present();
    return agreed;
}

bool FormLoop::dispatch(TForm& form, const FormEvent& event) {
    if (form_ != &form) {
        start(form);
        shown_ = true;
        wholePending_ = false;
    }
    if (event.kind == FormEvent::Kind::Timer && !timerRuns(form.FormTimer())) return false;
    return runFormHandler(event);
}

int FormLoop::runReplay(TForm& form, const Replay& replay,
                        const std::function<void(std::size_t step)>& beforeStep,
                        bool holdLastPicture) {
    startRun();
    start(form);
    replaying_ = true;
    backend_.openWindow(form);
    for (std::size_t index = 0; index < replay.steps.size() && !finished(); ++index) {
        const ReplayStep& step = replay.steps[index];
        waitUntil(step.atMs);
        if (finished()) break;
        if (step.event.kind == FormEvent::Kind::Paint && !shown_) {
            backend_.showWindow();
            shown_ = true;
            wholePending_ = true;
        }
        beforeStep(index);
        runFormHandler(step.event);
    }
    if (!holdLastPicture) {
        // A replay that ended by itself keeps its last picture (a challenge's victory) on show a
        // moment before the window goes on to another form; Esc goes on at once.
        if (!finished() && !replay.steps.empty())
            waitUntil(replay.steps.back().atMs + ReplayEndShownMs);
        backend_.loopEnded(form);
        return 0;
    }
    // The last picture stays until the player closes the window (shown even when the replay
    // ended before its first paint).
    if (!finished() && !shown_) {
        backend_.showWindow();
        shown_ = true;
        presentWhole();
    }
    while (!finished()) {
        backend_.waitForEvents(-1, *this);
        handleQueued();
    }
    backend_.loopEnded(form);
    return 0;
}

// Waits, answering the window, until atMs after the replay started.
void FormLoop::waitUntil(std::uint64_t atMs) {
    for (;;) {
        handleQueued();
        const std::uint64_t now = nowMs() - startMs_;
        if (finished() || now >= atMs) return;
        backend_.waitForEvents(int(std::min<std::uint64_t>(atMs - now, 1000)), *this);
    }
}

// During a replay the window's input is not the game's: Esc ends the replay, as the close
// button does; what uncovers the window shows the picture again.
void FormLoop::handleDuringReplay(const FormEvent& event) {
    switch (event.kind) {
    case FormEvent::Kind::Key:
        if (event.key == vk::Escape) quit_ = replayEscaped_ = true;
        break;
    case FormEvent::Kind::Expose:
    case FormEvent::Kind::Paint:
    case FormEvent::Kind::Resize: presentWhole(); break;
    case FormEvent::Kind::Close:
    case FormEvent::Kind::Quit: quit_ = true; break;
    default: break;
    }
}

} // namespace zarvok
