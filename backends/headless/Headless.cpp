/*
 * Runs a form's handlers without a window or an audio device and keeps what they cause in plain
 * fields that tests read back. The event calls of HeadlessPlatform each build one FormEvent and
 * hand it to the loop, which meets the presenter, the error list and the clipboard through
 * HeadlessWindow. That window's time moves only in waitForEvents, so a run does not depend on real
 * time.
 */
#include "backends/headless/Headless.h"

#include "backends/common/WaveFile.h"

#include <algorithm>

namespace zarvok {

namespace {

class RecordedSound final : public Sound {
  public:
    explicit RecordedSound(std::string fileName) : name(std::move(fileName)) {}
    std::string name;
};

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copies each area row by row to the same offsets in window. Right and bottom are exclusive: an
// area with top 2 and bottom 4 copies rows 2 and 3.
void copyAreas(const TCanvas& canvas, const std::vector<PixelArea>& areas,
               std::vector<std::uint32_t>& window) {
    const std::vector<std::uint32_t>& pixels = canvas.pixelData();
    // Only added pixels become black. At an unchanged size the earlier picture stays, so a change
    // that no area covers remains visible as old pixels.
    window.resize(pixels.size(), clBlack);
    for (const PixelArea& area : areas) {
        for (int y = area.top; y < area.bottom; ++y) {
            const std::ptrdiff_t row = std::ptrdiff_t(y) * canvas.Width();
            std::copy(pixels.begin() + row + area.left, pixels.begin() + row + area.right,
                      window.begin() + row + area.left);
        }
    }
}

} // namespace

double ScriptedRandom::next() {
    ++draws;
    // A draw counts whether it comes from the script or, once that is empty, from the generator.
    if (script.empty()) return fallback_.next();
    const double value = script.front();
    script.pop_front();
    return value;
}

// Leaves the script alone: values still queued are handed out before the newly seeded generator's.
void ScriptedRandom::reseed(std::uint64_t seed) {
    ++reseeds;
    fallback_.reseed(seed);
}

std::unique_ptr<Sound> RecordingSoundDevice::load(const std::string& path) {
    // The result is dropped, as the call is made for its checks. It comes first so that an
    // exception from it leaves no "open" entry in the log.
    readWaveFile(path);
    log.push_back("open " + baseName(path));
    return std::make_unique<RecordedSound>(baseName(path));
}

void RecordingSoundDevice::play(Sound& sound) {
    // The cast is unchecked, so the sound must be one that this device's load returned.
    log.push_back("play " + static_cast<RecordedSound&>(sound).name);
}

void CountingPresenter::present(const TCanvas& canvas) {
    lastAreas = canvas.changedAreas();
    copyAreas(canvas, lastAreas, window);
    if (keepsDifferencesWindow) {
        lastDifferingAreas = shown.changes(canvas);
        copyAreas(canvas, lastDifferingAreas, differencesWindow);
    }
}

void HeadlessWindow::waitForEvents(int timeoutMs, EventSink&) {
    // A negative timeout counts as 0; converted to unsigned as it is, it would throw the clock far
    // ahead. A timeout of 16 adds 16000 microseconds.
    nowUs_ += std::uint64_t(std::max(timeoutMs, 0)) * 1000;
}

ClipboardPut TestClipboard::putText(const std::string& given) {
    ++puts;
    // A refused put is still counted, but the text held before stays.
    if (!unavailable.empty()) return {ClipboardPut::Outcome::Failed, unavailable};
    text = given;
    return {putOutcome, {}};
}

ClipboardText TestClipboard::takeText() {
    if (!unavailable.empty()) return {false, {}, unavailable};
    // An empty string counts as text and is returned as a success; only an unset optional ends
    // here.
    if (!text) return {false, {}, "the clipboard holds no text"};
    return {true, *text, {}};
}

BoxOutcome HeadlessWindow::showBox(const std::string&, const std::string& message, EventSink&) {
    errors_.showError(message);
    return BoxOutcome::Dismissed;
}

HeadlessPlatform::HeadlessPlatform() : drawing(headlessMedia()) {
    // The present copies the areas the canvas reports, so that tests see them; a test that
    // wants what differs from the shown picture asks the presenter for it.
    loop.setComparesWithShown(false);
    loop.setErrorEcho(nullptr);
}

PlatformServices HeadlessPlatform::services() {
    return PlatformServices{{drawing, sound, clock, random, files}, loop, loop};
}

bool HeadlessPlatform::create(TForm& form) {
    return loop.dispatch(form, FormEvent{FormEvent::Kind::Create});
}

bool HeadlessPlatform::paint(TForm& form) {
    return loop.dispatch(form, FormEvent{FormEvent::Kind::Paint});
}

bool HeadlessPlatform::key(TForm& form, std::uint16_t virtualKey) {
    FormEvent event{FormEvent::Kind::Key};
    event.key = virtualKey;
    return loop.dispatch(form, event);
}

bool HeadlessPlatform::click(TForm& form, int x, int y, int button) {
    return loop.dispatch(form, FormEvent::pointer(FormEvent::Kind::Click, button, x, y));
}

bool HeadlessPlatform::drag(TForm& form, int x, int y, int button) {
    return loop.dispatch(form, FormEvent::pointer(FormEvent::Kind::Drag, button, x, y));
}

bool HeadlessPlatform::deactivate(TForm& form) {
    return loop.dispatch(form, FormEvent{FormEvent::Kind::FocusLost});
}

bool HeadlessPlatform::tick(TForm& form) {
    // The result tells whether the timer was running. Unlike the calls above, this one discards
    // what dispatch returns.
    if (!timerRuns(form.FormTimer())) return false;
    loop.dispatch(form, FormEvent{FormEvent::Kind::Timer});
    return true;
}

} // namespace zarvok
