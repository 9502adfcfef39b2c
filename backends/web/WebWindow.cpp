#include "backends/web/WebWindow.h"

#include "backends/common/WindowLayout.h"
#include "backends/web/PageBridge.h"
#include "backends/web/PageEvents.h"
#include "core/toolkit/Form.h"

#include <emscripten.h>

namespace zarvok {

namespace {

constexpr int EventValues = 5;

// Where the game has ended: nothing is played, only the page's request for a new game counts.
class EndedGame final : public EventSink {
  public:
    void post(const FormEvent& event) override {
        if (event.kind == FormEvent::Kind::Close) restarted_ = true;
    }
    bool endRequested() const override { return restarted_; }

  private:
    bool restarted_ = false;
};

} // namespace

void WebWindow::openWindow(const TForm& form) {
    pictureWidth_ = form.ClientWidth();
    pictureHeight_ = form.ClientHeight();
    zarvok_set_title(form.Caption.c_str());
    fitCanvas();
}

void WebWindow::showWindow() {
    fitCanvas();
}

void WebWindow::setCaption(const std::string& caption) {
    zarvok_set_title(caption.c_str());
}

std::uint64_t WebWindow::nowUs() {
    return std::uint64_t(emscripten_get_now() * 1000.0);
}

// Gives the browser its turn until the page queues an event or the time is up; when the loop
// only looks, the browser gets no turn (nothing can have arrived).
void WebWindow::waitForEvents(int timeoutMs, EventSink& sink) {
    if (timeoutMs != 0) zarvok_wait_for_events(timeoutMs);
    takeEvents(sink);
}

void WebWindow::waitForNextFrame(EventSink& sink) {
    if (sink.endRequested()) return;
    zarvok_next_frame();
    takeEvents(sink);
}

// Posts the page's queued events, translated. A request for a new game or for the editor ends
// the running form (the editor may first ask about its changes); what the page queued after it
// waits for the next form.
void WebWindow::takeEvents(EventSink& sink) {
    int values[EventValues] = {};
    while (!sink.endRequested()) {
        switch (PageEvent(zarvok_next_event(values))) {
        case PageEvent::None: return;
        case PageEvent::Key: sink.post(pageKeyEvent(values[0], values[1])); break;
        case PageEvent::Mouse: postPointer(FormEvent::Kind::Click, values, sink); break;
        case PageEvent::Drag: postPointer(FormEvent::Kind::Drag, values, sink); break;
        case PageEvent::Controls: pageControls().take(values[0], sink); break;
        case PageEvent::Deactivate: sink.post(FormEvent{FormEvent::Kind::FocusLost}); break;
        case PageEvent::Resize:
            fitCanvas();
            sink.post(FormEvent{FormEvent::Kind::Resize});
            break;
        case PageEvent::Restart:
            restart_ = true;
            sink.post(FormEvent{FormEvent::Kind::Close});
            break;
        case PageEvent::Edit:
            edit_ = true;
            sink.post(FormEvent{FormEvent::Kind::Close});
            break;
        case PageEvent::Watch:
            watch_ = true;
            sink.post(FormEvent{FormEvent::Kind::Close});
            break;
        }
    }
}

// A click or a drag at a point of the canvas as shown (values: button, x, y, shown width and
// height), posted in picture pixels; outside the picture, nothing.
void WebWindow::postPointer(FormEvent::Kind kind, const int* values, EventSink& sink) const {
    const PictureLayout shownCanvas{0, 0, values[3], values[4], pictureWidth_, pictureHeight_};
    FormEvent pointer{kind};
    pointer.button = values[0];
    if (shownCanvas.toPicture(values[1], values[2], pointer.x, pointer.y)) sink.post(pointer);
}

// Sizes the canvas on the page: the picture as large as fits the stage at any scale, or by a
// whole factor where one fits when the player asked for whole-number scales only. The canvas
// keeps the picture's own pixels; the page shows them sharp at its CSS size.
void WebWindow::fitCanvas() {
    if (pictureWidth_ <= 0 || pictureHeight_ <= 0) return;
    int width = 0;
    int height = 0;
    zarvok_stage_size(&width, &height);
    const auto fit = zarvok_whole_scales_only() != 0 ? fitPicture : fillPicture;
    const PictureLayout layout = fit(width, height, pictureWidth_, pictureHeight_);
    zarvok_set_canvas_size(layout.width, layout.height);
}

void WebWindow::present(const TCanvas& canvas, const std::vector<PixelArea>& areas, bool whole) {
    rgba_.resize(canvas.pixelData().size() * 4);
    if (whole) {
        showArea(canvas, PixelArea{0, 0, canvas.Width(), canvas.Height()});
        return;
    }
    for (const PixelArea& area : areas) showArea(canvas, area);
}

// Copies an area of the picture (0x00RRGGBB) into the RGBA mirror and hands it to the page,
// which copies it onto its canvas at the next display frame.
void WebWindow::showArea(const TCanvas& canvas, const PixelArea& area) {
    const std::vector<std::uint32_t>& pixels = canvas.pixelData();
    const std::size_t width = std::size_t(canvas.Width());
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const std::size_t at = std::size_t(y) * width + std::size_t(x);
            const std::uint32_t pixel = pixels[at];
            rgba_[at * 4] = std::uint8_t(pixel >> 16);
            rgba_[at * 4 + 1] = std::uint8_t(pixel >> 8);
            rgba_[at * 4 + 2] = std::uint8_t(pixel);
            rgba_[at * 4 + 3] = 0xFF;
        }
    }
    zarvok_show_area(area.left, area.top, area.width(), area.height(), rgba_.data(), canvas.Width(),
                     canvas.Height());
}

bool WebWindow::hasFocus() {
    return zarvok_has_focus() != 0;
}

// The page's box is modal: what the page queues while it is open waits there for the game.
// Behind it the canvas shows what the failing handler drew before its error (the loop showed it).
BoxOutcome WebWindow::showBox(const std::string& title, const std::string& message,
                              EventSink& /*sink*/) {
    zarvok_show_box(title.c_str(), message.c_str());
    return BoxOutcome::Dismissed;
}

bool WebWindow::takeRestart() {
    const bool asked = restart_;
    restart_ = false;
    return asked;
}

bool WebWindow::takeEditRequest() {
    const bool asked = edit_;
    edit_ = false;
    return asked;
}

bool WebWindow::takeWatchRequest() {
    const bool asked = watch_;
    watch_ = false;
    return asked;
}

void WebWindow::waitForRestart() {
    zarvok_show_ended();
    EndedGame ended;
    while (!ended.endRequested()) {
        zarvok_wait_for_events(-1);
        takeEvents(ended);
    }
    restart_ = false;
}

} // namespace zarvok
