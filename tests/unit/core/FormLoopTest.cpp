// The form's loop, which every backend shares: the order of the handlers, the error box's
// aftermath, held keys, pacing that stops when the program is asked to end, and the caption.
// A scripted window posts events at given times on a clock that moves only as the loop waits.
#include "core/loop/FormLoop.h"
#include "backends/headless/Headless.h"
#include "core/files/FileError.h"
#include "core/files/FilePath.h"
#include "core/replay/ReplayRecording.h"
#include "support/ScriptedWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <stdexcept>

namespace zarvok::test {
namespace {

FormEvent keyEvent(std::uint16_t key, FormEvent::Kind kind = FormEvent::Kind::Key) {
    FormEvent event{kind};
    event.key = key;
    return event;
}

// A form that logs its handlers into the window's log, so that the order shows.
class LoggingForm final : public TForm {
  public:
    LoggingForm(ScriptedWindow& window, FramePresenter& presenter)
        : TForm(headlessMedia().text, TFormDesign{"Test", 0, 0, 20, 10, "Box", {}, {}}),
          window_(window), presenter_(presenter) {
        timer.Enabled = false;
        timer.Interval = 100;
        timer.OnTimer = [this] { note("timer"); };
    }
    TTimer timer;
    bool paintFails = false;
    std::string missingFile; // when given, the paint fails to read it
    int pacedFrames = 0;     // frames the Space key's handler paces, as a strike's discs do

    void FormCreate() override { note("create"); }
    void FormPaint() override {
        note("paint");
        if (paintFails) throw std::runtime_error("File not found");
        if (!missingFile.empty()) raiseIoError(ENOENT, missingFile);
    }
    void FormDeactivate() override { note("deactivate"); }
    void FormKeyDown(std::uint16_t& key) override {
        note("key " + std::to_string(key));
        if (key == vk::Return) timer.Enabled = true;
        if (key == 'C') Caption = "Changed";
        if (key == vk::Space)
            for (int frame = 0; frame < pacedFrames; ++frame) presenter_.presentPacedFrame();
    }
    void FormMouseDown(int button, int x, int y) override {
        note("click " + pointer(button, x, y));
    }
    void FormMouseMove(int button, int x, int y) override { note("drag " + pointer(button, x, y)); }
    TTimer* FormTimer() override { return &timer; }

  private:
    static std::string pointer(int button, int x, int y) {
        return std::to_string(button) + " " + std::to_string(x) + "," + std::to_string(y);
    }
    void note(const std::string& what) {
        window_.log.push_back(what + " @" + std::to_string(window_.elapsedMs()));
    }
    ScriptedWindow& window_;
    FramePresenter& presenter_;
};

// The handlers and boxes of a window's log, without the presents.
std::vector<std::string> handlersIn(const ScriptedWindow& window) {
    std::vector<std::string> shown;
    for (const std::string& line : window.log)
        if (!line.starts_with("present") && line != "open" && line != "show") shown.push_back(line);
    return shown;
}

class FormLoopTest : public ::testing::Test {
  protected:
    ScriptedWindow window;
    FormLoop loop{window};
    LoggingForm form{window, loop};

    void SetUp() override { loop.setErrorEcho(nullptr); }
    void at(std::uint64_t ms, const FormEvent& event) { window.at(ms, event); }
    std::vector<std::string> handlers() const { return handlersIn(window); }
};

TEST_F(FormLoopTest, InputComesBeforeThePaintAndThePaintBeforeTheTimer) {
    at(0, keyEvent(vk::Space));  // already waiting when the loop starts: before the first paint
    at(1, keyEvent(vk::Return)); // starts the timer: due at 101
    at(101, keyEvent(vk::Space));
    at(101, FormEvent{FormEvent::Kind::Expose});
    at(250, FormEvent{FormEvent::Kind::Close});
    loop.run(form);
    const std::vector<std::string> expected{"create @0",  "key 32 @0",   "paint @0",
                                            "key 13 @1",  "key 32 @101", "paint @101",
                                            "timer @101", "timer @201"};
    EXPECT_EQ(handlers(), expected);
    EXPECT_EQ(window.log.front(), "open");
    EXPECT_EQ(window.log[2], "show") << "the window shows after FormCreate";
}

TEST_F(FormLoopTest, ABoxsAftermathRunsNoPaintAndItsHeldKeysComeAfterIt) {
    form.paintFails = true;
    window.duringBox = {FormEvent{FormEvent::Kind::Expose}, keyEvent(vk::Space),
                        FormEvent{FormEvent::Kind::FocusLost}};
    at(10, FormEvent{FormEvent::Kind::Expose});    // the box's closing uncovers the window
    at(20, FormEvent{FormEvent::Kind::FocusLost}); // a late report of the box's focus
    at(3000, FormEvent{FormEvent::Kind::Close});
    loop.run(form);
    const std::vector<std::string> expected{"create @0", "paint @0", "box File not found",
                                            "key 32 @0"};
    EXPECT_EQ(handlers(), expected) << "one box, no paint after it, the focus still ours";
}

// A file that cannot be read is named with the folder it was looked for in: always on the echo,
// in the box where the backend asks for it (Windows, whose players see no stderr). The recording
// keeps the message alone, which is the same in any folder.
TEST(FormLoopFileError, SaysWhereTheFileWasLookedFor) {
    const std::string where =
        "Looked for \"ZARVOK!.TXT\" in \"" + utf8Path(pathFromUtf8(utf8CurrentFolder())) + "\".";
    for (const bool boxSaysWhere : {false, true}) {
        SCOPED_TRACE(boxSaysWhere ? "the box says where" : "the box has the message alone");
        ScriptedWindow window;
        FormLoop loop{window};
        LoggingForm form{window, loop};
        form.missingFile = "ZARVOK!.TXT";
        std::string echo;
        loop.setErrorEcho([&echo](const std::string& lines) { echo += lines; });
        loop.setBoxSaysWhere(boxSaysWhere);
        ReplayRecorder recorder;
        loop.setRecorder(recorder);
        window.at(3000, FormEvent{FormEvent::Kind::Close});
        loop.run(form);
        EXPECT_EQ(echo, "zarvok: File not found\nzarvok: " + where + "\n");
        const std::string box = "box File not found" + (boxSaysWhere ? "\n" + where : "");
        EXPECT_NE(std::find(window.log.begin(), window.log.end(), box), window.log.end());
        const std::vector<std::string> recorded{"File not found"};
        EXPECT_EQ(recorder.replay().steps.at(1).errors, recorded);
    }
}

TEST_F(FormLoopTest, AFocusLostAfterABoxDeactivatesOnceSettledWhenTheFocusWentElsewhere) {
    form.paintFails = true;
    window.focused = false;
    at(20, FormEvent{FormEvent::Kind::FocusLost});
    at(3000, FormEvent{FormEvent::Kind::Close});
    loop.run(form);
    const std::vector<std::string> expected{"create @0", "paint @0", "box File not found",
                                            "deactivate @1000"};
    EXPECT_EQ(handlers(), expected);
}

TEST_F(FormLoopTest, AnExposeAwayFromABoxPaints) {
    at(5000, FormEvent{FormEvent::Kind::Expose});
    at(6000, FormEvent{FormEvent::Kind::FocusLost});
    at(7000, FormEvent{FormEvent::Kind::Close});
    loop.run(form);
    const std::vector<std::string> expected{"create @0", "paint @0", "paint @5000",
                                            "deactivate @6000"};
    EXPECT_EQ(handlers(), expected);
}

// A held key is given at once, repeats from half a second on every 33 ms, and stops when let
// go; a repeat that a long handler delayed comes once, and the next a whole interval after it.
TEST(FormLoopHeldKeys, AHeldKeyRepeatsUntilLetGo) {
    const struct {
        const char* what;
        int pacedFrames;
        std::vector<std::pair<std::uint64_t, FormEvent>> script;
        std::vector<std::string> handlers;
    } cases[] = {
        {"held and let go",
         0,
         {{1, keyEvent(vk::Right, FormEvent::Kind::HoldKey)},
          {601, keyEvent(vk::Right, FormEvent::Kind::ReleaseKey)}},
         {"key 39 @1", "key 39 @501", "key 39 @534", "key 39 @567", "key 39 @600"}},
        {"a long handler while held",
         36,
         {{1, keyEvent(vk::Right, FormEvent::Kind::HoldKey)},
          {520, keyEvent(vk::Space)},
          {1200, keyEvent(vk::Right, FormEvent::Kind::ReleaseKey)}},
         {"key 39 @1", "key 39 @501", "key 32 @520", "key 39 @1104", "key 39 @1137",
          "key 39 @1170"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedWindow window;
        FormLoop loop{window};
        LoggingForm form{window, loop};
        loop.setErrorEcho(nullptr);
        form.pacedFrames = c.pacedFrames;
        for (const auto& [ms, event] : c.script) window.at(ms, event);
        window.at(2000, FormEvent{FormEvent::Kind::Close});
        loop.run(form);
        std::vector<std::string> expected{"create @0", "paint @0"};
        expected.insert(expected.end(), c.handlers.begin(), c.handlers.end());
        EXPECT_EQ(handlersIn(window), expected);
    }
}

TEST_F(FormLoopTest, PacingStopsOnceTheProgramIsAskedToEnd) {
    form.pacedFrames = 600; // ten seconds of frames
    at(0, keyEvent(vk::Space));
    at(100, FormEvent{FormEvent::Kind::Close});
    loop.run(form);
    EXPECT_LT(window.elapsedMs(), 200u) << "the handler's frames ran out without waiting";
}

TEST_F(FormLoopTest, TheWindowFollowsTheCaption) {
    at(0, keyEvent('C'));
    at(10, FormEvent{FormEvent::Kind::Close});
    loop.run(form);
    const std::vector<std::string> expected{"create @0", "key 67 @0", "caption Changed",
                                            "paint @0"};
    EXPECT_EQ(handlers(), expected);
}

TEST_F(FormLoopTest, ARecordingHasEveryHandlerWithItsTimeAndErrors) {
    ReplayRecorder recorder;
    loop.setRecorder(recorder);
    form.paintFails = true;
    at(50, keyEvent(vk::Space));
    at(60, FormEvent{FormEvent::Kind::Close});
    loop.run(form);
    const std::vector<ReplayStep>& steps = recorder.replay().steps;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].event.kind, FormEvent::Kind::Create);
    EXPECT_EQ(steps[1].event.kind, FormEvent::Kind::Paint);
    EXPECT_EQ(steps[1].errors, std::vector<std::string>{"File not found"});
    EXPECT_EQ(steps[2].event, keyEvent(vk::Space));
    EXPECT_EQ(steps[2].atMs, 50u);
    EXPECT_TRUE(steps[2].picture.has_value());
}

// A replay that goes on to another form (a challenge's run, then its level) keeps its last
// picture on show a moment before the loop returns; Esc returns at once.
TEST_F(FormLoopTest, AReplayThatGoesOnShowsItsLastPictureAMomentUnlessEscCutsItShort) {
    Replay replay;
    replay.steps.resize(2);
    replay.steps[0].event = FormEvent{FormEvent::Kind::Create};
    replay.steps[1].event = FormEvent{FormEvent::Kind::Paint};
    replay.steps[1].atMs = 40;
    const auto noAnswers = [](std::size_t) {};
    loop.runReplay(form, replay, noAnswers, false);
    EXPECT_EQ(window.elapsedMs(), 40 + ReplayEndShownMs);
    EXPECT_TRUE(loop.replayLeftWindowOpen());

    ScriptedWindow escaped;
    FormLoop escapedLoop{escaped};
    LoggingForm escapedForm{escaped, escapedLoop};
    escaped.at(500, keyEvent(vk::Escape));
    escapedLoop.runReplay(escapedForm, replay, noAnswers, false);
    EXPECT_EQ(escaped.elapsedMs(), 500u);
    EXPECT_TRUE(escapedLoop.replayLeftWindowOpen());
}

// A drag is input as a click is: it reaches the form's FormMouseMove in its turn, and waits for
// an open box to close.
TEST_F(FormLoopTest, ADragRunsTheFormsMouseMoveInTurnAndWaitsForABox) {
    form.paintFails = true;
    window.duringBox = {FormEvent::pointer(FormEvent::Kind::Drag, 0, 7, 8)};
    at(10, FormEvent::pointer(FormEvent::Kind::Click, 0, 3, 4));
    at(10, FormEvent::pointer(FormEvent::Kind::Drag, 0, 5, 4));
    at(10, keyEvent(vk::Space));
    at(20, FormEvent{FormEvent::Kind::Close});
    loop.run(form);
    const std::vector<std::string> expected{
        "create @0",       "paint @0",       "box File not found", "drag 0 7,8 @0",
        "click 0 3,4 @10", "drag 0 5,4 @10", "key 32 @10"};
    EXPECT_EQ(handlers(), expected);
}

// The game ignores drags, so a recording holds none: its replays stay as they were. The form
// still gets them.
TEST_F(FormLoopTest, ARecordingLeavesOutDrags) {
    ReplayRecorder recorder;
    loop.setRecorder(recorder);
    at(50, FormEvent::pointer(FormEvent::Kind::Click, 1, 3, 4));
    at(60, FormEvent::pointer(FormEvent::Kind::Drag, 1, 5, 6));
    at(70, keyEvent(vk::Space));
    at(80, FormEvent{FormEvent::Kind::Close});
    loop.run(form);
    const std::vector<ReplayStep>& steps = recorder.replay().steps;
    std::vector<FormEvent::Kind> kinds;
    for (const ReplayStep& step : steps) kinds.push_back(step.event.kind);
    const std::vector<FormEvent::Kind> expected{FormEvent::Kind::Create, FormEvent::Kind::Paint,
                                                FormEvent::Kind::Click, FormEvent::Kind::Key};
    EXPECT_EQ(kinds, expected);
    EXPECT_NE(std::find(window.log.begin(), window.log.end(), "drag 1 5,6 @60"), window.log.end());
    EXPECT_EQ(replayText(recorder.replay()).find("drag"), std::string::npos);
}

// A backend's clock in microseconds from a fast counter: exact, and without overflow however
// long the machine has run (a nanosecond counter times a million overflows after five hours).
TEST(TicksToMicroseconds, IsExactAndNeverOverflows) {
    const struct {
        std::uint64_t ticks;
        std::uint64_t frequency;
        std::uint64_t micros;
    } cases[] = {
        {0, 1'000'000'000, 0},
        {1'999, 1'000'000'000, 1},
        {18'500'000'000'000, 1'000'000'000, 18'500'000'000}, // 5 h 8 min of nanoseconds
        {365ull * 86'400 * 1'000'000'000, 1'000'000'000, 365ull * 86'400 * 1'000'000}, // a year
        {10'000'001, 10'000'000, 1'000'000}, // Windows' 10 MHz counter
        {30ull * 86'400 * 10'000'000 + 5, 10'000'000, 30ull * 86'400 * 1'000'000}, // 30 days
    };
    for (const auto& c : cases) EXPECT_EQ(ticksToMicroseconds(c.ticks, c.frequency), c.micros);
}

} // namespace
} // namespace zarvok::test
