#include "platform/web/WebApplication.h"

#include "platform/Application.h"
#include "platform/web/FrameDiff.h"
#include "platform/web/PageBridge.h"

#include <emscripten.h>

namespace zarvok {

namespace {

constexpr int EventValues = 5;

std::uint64_t nowMs() {
    return std::uint64_t(emscripten_get_now());
}

} // namespace

RunEnd WebApplication::run(TForm& form) {
    form_ = &form;
    restart_ = false;
    timer_ = TimerSchedule{};
    shown_.clear();
    pictureWidth_ = form.ClientWidth();
    pictureHeight_ = form.ClientHeight();
    zarvok_set_title(form.Caption.c_str());
    fitCanvas();
    runFormHandler([&form] { form.FormCreate(); });
    // The first paint after start-up.
    paintPending_ = true;
    eventLoop();
    form_ = nullptr;
    return restart_ ? RunEnd::Restart : RunEnd::Closed;
}

void WebApplication::waitForRestart() {
    zarvok_show_ended();
    int values[EventValues] = {};
    for (;;) {
        zarvok_wait_for_events(-1);
        for (;;) {
            const auto event = PageEvent(zarvok_next_event(values));
            if (event == PageEvent::None) break;
            if (event == PageEvent::Restart) return;
            if (event == PageEvent::Resize) fitCanvas();
        }
    }
}

void WebApplication::eventLoop() {
    while (!finished()) {
        waitForWork();
        handleEvents();
        if (finished()) break;
        if (paintPending_) {
            paintPending_ = false;
            runFormHandler([this] { form_->FormPaint(); });
        } else if (timer_.due(nowMs())) {
            runTimerEvent();
        }
    }
}

// Gives the browser its turn until an event arrives or the timer falls due; returns at once when
// a paint waits. No frame is requested and nothing runs while the game waits.
void WebApplication::waitForWork() {
    if (paintPending_) return;
    const int timeout = timer_.waitMs(nowMs());
    if (timeout == 0) return;
    zarvok_wait_for_events(timeout);
}

void WebApplication::handleEvents() {
    int values[EventValues] = {};
    while (!finished()) {
        switch (PageEvent(zarvok_next_event(values))) {
        case PageEvent::None: return;
        case PageEvent::Key: {
            std::uint16_t key = std::uint16_t(values[0]);
            runFormHandler([this, &key] { form_->FormKeyDown(key); });
            break;
        }
        case PageEvent::Mouse: mouseDown(values); break;
        case PageEvent::Deactivate: runFormHandler([this] { form_->FormDeactivate(); }); break;
        case PageEvent::Resize: fitCanvas(); break;
        case PageEvent::Restart: restart_ = true; break;
        }
    }
}

void WebApplication::runFormHandler(const std::function<void()>& handler) {
    runHandler(handler, *this);
    present();
    timer_.update(form_->FormTimer(), nowMs());
}

void WebApplication::runTimerEvent() {
    timer_.fired(nowMs());
    TTimer* formTimer = form_->FormTimer();
    runFormHandler([formTimer] {
        if (formTimer && formTimer->OnTimer) formTimer->OnTimer();
    });
}

// Hands what changed since the last time to the page, which copies it onto its canvas at the
// next display frame; nothing changed, no frame is asked for.
void WebApplication::present() {
    if (!form_) return;
    const std::vector<std::uint32_t>& picture = form_->Canvas.pixelData();
    const int width = form_->ClientWidth();
    const int height = form_->ClientHeight();
    const ChangedArea area = changedArea(shown_, picture, width, height);
    if (area.empty()) return;
    shown_.resize(picture.size());
    rgba_.resize(picture.size() * 4);
    copyArea(picture, shown_, width, area);
    copyAsRgba(picture, width, area, rgba_);
    zarvok_show_area(area.x, area.y, area.width, area.height, rgba_.data(), width, height);
}

// Sizes the canvas on the page: the picture scaled to fit, by a whole factor where one fits.
void WebApplication::fitCanvas() {
    if (pictureWidth_ <= 0 || pictureHeight_ <= 0) return;
    int width = 0;
    int height = 0;
    zarvok_stage_size(&width, &height);
    const PictureLayout layout = fitPicture(width, height, pictureWidth_, pictureHeight_);
    zarvok_set_canvas_size(layout.width, layout.height);
}

// A click at a point of the canvas as shown (values: button, x, y, shown width and height).
void WebApplication::mouseDown(const int* values) {
    const PictureLayout shownCanvas{
        0, 0, values[3], values[4], form_->ClientWidth(), form_->ClientHeight()};
    int x = 0;
    int y = 0;
    if (!shownCanvas.toPicture(values[1], values[2], x, y)) return;
    const int button = values[0];
    runFormHandler([this, button, x, y] { form_->FormMouseDown(button, x, y); });
}

void WebApplication::presentPacedFrame() {
    present();
    zarvok_next_frame();
}

void WebApplication::showError(const std::string& message) {
    const char* title = form_ ? form_->ErrorBoxTitle.c_str() : "Zarvok!";
    zarvok_show_box(title, message.c_str());
}

} // namespace zarvok
