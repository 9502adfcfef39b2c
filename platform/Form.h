#pragma once
#include "platform/Canvas.h"
#include "platform/Timer.h"

#include <cstdint>
#include <string>

namespace zarvok {

// Virtual-key codes of the keys the game reads.
namespace vk {
inline constexpr std::uint16_t Back = 0x08; // Backspace
inline constexpr std::uint16_t Tab = 0x09;
inline constexpr std::uint16_t Return = 0x0D;
inline constexpr std::uint16_t Escape = 0x1B;
inline constexpr std::uint16_t Space = 0x20;
inline constexpr std::uint16_t Prior = 0x21; // PgUp
inline constexpr std::uint16_t Next = 0x22;  // PgDn
inline constexpr std::uint16_t Left = 0x25;
inline constexpr std::uint16_t Up = 0x26;
inline constexpr std::uint16_t Right = 0x27;
inline constexpr std::uint16_t Down = 0x28;
inline constexpr std::uint16_t Insert = 0x2D;
inline constexpr std::uint16_t Delete = 0x2E;
inline constexpr std::uint16_t Key0 = 0x30; // the digits' codes are their characters' up to 0x39
inline constexpr std::uint16_t KeyD = 0x44;
inline constexpr std::uint16_t KeyN = 0x4E;
inline constexpr std::uint16_t KeyS = 0x53;
inline constexpr std::uint16_t KeyT = 0x54;
inline constexpr std::uint16_t KeyY = 0x59;
inline constexpr std::uint16_t KeyZ = 0x5A;
inline constexpr std::uint16_t Numpad0 = 0x60; // the keypad's digits up to 0x69, NumLock on
inline constexpr std::uint16_t Decimal = 0x6E; // the keypad's point
inline constexpr std::uint16_t F5 = 0x74;
inline constexpr std::uint16_t F11 = 0x7A; // never the game's: it switches full screen
inline constexpr std::uint16_t OemMinus = 0xBD;
inline constexpr std::uint16_t OemPeriod = 0xBE;
} // namespace vk

// The modifier keys held with a key press, as bits.
using KeyShift = std::uint8_t;
namespace shift {
inline constexpr KeyShift Shift = 1;
inline constexpr KeyShift Alt = 2;
inline constexpr KeyShift Ctrl = 4;
} // namespace shift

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
