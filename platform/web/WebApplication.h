#pragma once
#include "platform/Form.h"
#include "platform/Services.h"
#include "platform/TimerSchedule.h"
#include "platform/WindowLayout.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zarvok {

// Why a form's run ended: the form closed, or the page asked for a new game (Play again, or a
// levels file dropped onto the page).
enum class RunEnd { Closed, Restart };

// The page as the form's window: runs the form's handlers from the page's events and its timer,
// shows the form's picture on the page's canvas after each of them, and errors in a box.
class WebApplication final : public FramePresenter, public ErrorReporter {
  public:
    // Runs FormCreate, the first paint and then the form's events until it closes or the page
    // asks for a new game.
    RunEnd run(TForm& form);
    // Shows that the game has ended and waits until the page asks for a new one.
    void waitForRestart();

    // Shows the form's picture, then waits for the next display frame.
    void presentPacedFrame() override;
    // "zarvok: <message>" on the console and in the page's box; returns once the box is closed.
    void showError(const std::string& message) override;

  private:
    TForm* form_ = nullptr;
    bool restart_ = false;
    bool paintPending_ = false;
    TimerSchedule timer_;
    int pictureWidth_ = 0; // the form's picture, kept for sizing the canvas after the form
    int pictureHeight_ = 0;
    std::vector<std::uint32_t> shown_; // the picture as last handed to the page
    std::vector<std::uint8_t> rgba_;   // the same in RGBA, which the page copies to its canvas

    bool finished() const { return restart_ || form_->Closed(); }
    void eventLoop();
    void waitForWork();
    void handleEvents();
    void runFormHandler(const std::function<void()>& handler);
    void runTimerEvent();
    void present();
    void fitCanvas();
    void mouseDown(const int* values);
};

} // namespace zarvok
