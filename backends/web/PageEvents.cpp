#include "backends/web/PageEvents.h"

#include "core/toolkit/VirtualKeys.h"

#include <algorithm>
#include <optional>

namespace zarvok {

namespace {

constexpr int MaxKey = 0xFFFF;
constexpr int MinAxis = -32768;
constexpr int MaxAxis = 32767;

} // namespace

FormEvent pageKeyEvent(int key, int held) {
    FormEvent event{FormEvent::Kind::Key};
    event.key = std::uint16_t(key);
    event.shift = KeyShift(held & (shift::Shift | shift::Alt | shift::Ctrl));
    return event;
}

PageControls& pageControls() {
    static PageControls controls;
    return controls;
}

// A touch control's key: held (it repeats as a held arrow key does until let go) or pressed once.
// Anything else the page might hand over is ignored.
int PageControls::touch(int action, int key) {
    if (key <= 0 || key > MaxKey) return 0;
    FormEvent event = pageKeyEvent(key);
    switch (Touch(action)) {
    case Touch::Press: break;
    case Touch::Hold: event.kind = FormEvent::Kind::HoldKey; break;
    case Touch::Release: event.kind = FormEvent::Kind::ReleaseKey; break;
    default: return 0;
    }
    event.source = HoldSource::Touch;
    return queue({event});
}

// The stick's axes kept to their range, whatever the page hands over.
int PageControls::gamepadReading(int pad, const PadReading& reading) {
    PadReading kept = reading;
    kept.stickX = std::clamp(reading.stickX, MinAxis, MaxAxis);
    kept.stickY = std::clamp(reading.stickY, MinAxis, MaxAxis);
    return queue(gamepads_.read(pad, kept));
}

int PageControls::gamepadRemoved(int pad) {
    const std::optional<FormEvent> release = gamepads_.removed(pad);
    return release ? queue({*release}) : 0;
}

int PageControls::queue(const std::vector<FormEvent>& events) {
    queued_.insert(queued_.end(), events.begin(), events.end());
    return int(events.size());
}

// The events a Controls event counts are taken whatever happens, so that the next one takes its
// own; those that come after the game's end are dropped.
void PageControls::take(int count, EventSink& sink) {
    for (; count > 0 && !queued_.empty(); --count) {
        const FormEvent event = queued_.front();
        queued_.pop_front();
        if (!sink.endRequested()) sink.post(event);
    }
}

} // namespace zarvok
