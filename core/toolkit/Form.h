#pragma once
#include "core/toolkit/Canvas.h"
#include "core/toolkit/Timer.h"
#include "core/toolkit/VirtualKeys.h"

#include <cstdint>
#include <string>

namespace zarvok {

// The part of the picture a replay compares by its pixels: drawn without text, less a part
// inside it where a text may be written in the platform's font (texts are compared by what they
// say and where, not by their pixels).
struct ComparedArea {
    PixelArea pixels;
    PixelArea skipped;
};

// How a form's window first appears: its caption, its place on the screen, the size of its
// picture, and the title of the boxes that show its errors. Backends read it; the game sets it.
struct TFormDesign {
    std::string Caption;
    int Left = 0;
    int Top = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;
    std::string ErrorBoxTitle;
    // What a replay's checksum takes of the picture, pixel by pixel.
    ComparedArea Compared;
    // What replays of format version 1 took: kept so that they still verify.
    ComparedArea ComparedInVersion1;
};

// The base of a window: its picture, caption, timer and the event hooks the loop calls.
class TForm {
  public:
    TForm(TextRenderer& text, const TFormDesign& design);
    virtual ~TForm() = default;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    TCanvas Canvas;
    std::string Caption;
    int Left;
    int Top;
    std::string ErrorBoxTitle;
    const ComparedArea Compared;
    const ComparedArea ComparedInVersion1;
    int ClientWidth() const { return Canvas.Width(); }
    int ClientHeight() const { return Canvas.Height(); }

    virtual void FormCreate() {}
    virtual void FormPaint() {}
    virtual void FormDeactivate() {}
    virtual void FormKeyDown(std::uint16_t& key) { (void)key; }
    // A key press with the modifiers held; a form that reads no modifier takes it as FormKeyDown.
    virtual void FormShiftedKeyDown(std::uint16_t& key, KeyShift held) {
        (void)held;
        FormKeyDown(key);
    }
    // Asked when the window's close button is pressed: false keeps the window open.
    virtual bool FormCloseQuery() { return true; }
    virtual void FormMouseDown(int button, int x, int y) { (void)button, (void)x, (void)y; }
    // The pointer moved to x, y with button held (after a FormMouseDown of that button).
    virtual void FormMouseMove(int button, int x, int y) { (void)button, (void)x, (void)y; }
    // The form's timer, which the loop drives; none by default.
    virtual TTimer* FormTimer() { return nullptr; }

    // Asks the loop to end the program once the running handler returns.
    void Close() { closed_ = true; }
    bool Closed() const { return closed_; }

  private:
    bool closed_ = false;
};

} // namespace zarvok
