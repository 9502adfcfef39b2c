#pragma once
#include "backends/web/WebClipboard.h"
#include "core/loop/WindowBackend.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zarvok {

// The page as the form's window (its loop is the core's FormLoop): the page's queued events,
// translated; the picture copied to the page's canvas; the page's error box. The page may also
// ask for a new game (Play again, or a levels file given to it), for the level editor or to watch
// its challenge's run: each ends the running form.
class WebWindow final : public WindowBackend {
  public:
    void openWindow(const TForm& form) override;
    void showWindow() override;
    void setCaption(const std::string& caption) override;

    std::uint64_t nowUs() override;
    void waitForEvents(int timeoutMs, EventSink& sink) override;
    // Waits for the browser's next display frame, then takes what the page queued meanwhile.
    void waitForNextFrame(EventSink& sink) override;

    void present(const TCanvas& canvas, const std::vector<PixelArea>& areas, bool whole) override;
    bool hasFocus() override;
    BoxOutcome showBox(const std::string& title, const std::string& message,
                       EventSink& sink) override;

    // Whether the page asked for a new game while one ran; the request is taken.
    bool takeRestart();
    // Whether the page asked for the level editor; take: the request is taken.
    bool editRequested() const { return edit_; }
    bool takeEditRequest();
    // Whether the page asked to watch its challenge's run; take: the request is taken.
    bool watchRequested() const { return watch_; }
    bool takeWatchRequest();
    // Shows that the game has ended and waits until the page asks for a new one or the editor.
    void waitForRestart();
    Clipboard& clipboard() override { return clipboard_; }

  private:
    void takeEvents(EventSink& sink);
    void postPointer(FormEvent::Kind kind, const int* values, EventSink& sink) const;
    void fitCanvas();
    void showArea(const TCanvas& canvas, const PixelArea& area);

    int pictureWidth_ = 0; // the form's picture, kept for sizing the canvas between games
    int pictureHeight_ = 0;
    bool restart_ = false;
    bool edit_ = false;
    bool watch_ = false;
    std::vector<std::uint8_t> rgba_; // the picture as last shown, in the canvas's RGBA
    WebClipboard clipboard_;
};

} // namespace zarvok
