#pragma once
#include "platform/Canvas.h"
#include "platform/Timer.h"

#include <cstdint>
#include <string>

namespace zarvok {

// Virtual-key codes of the keys the game reads.
namespace vk {
inline constexpr std::uint16_t Return = 0x0D;
inline constexpr std::uint16_t Escape = 0x1B;
inline constexpr std::uint16_t Space = 0x20;
inline constexpr std::uint16_t Prior = 0x21; // PgUp
inline constexpr std::uint16_t Next = 0x22;  // PgDn
inline constexpr std::uint16_t Left = 0x25;
inline constexpr std::uint16_t Up = 0x26;
inline constexpr std::uint16_t Right = 0x27;
inline constexpr std::uint16_t Down = 0x28;
inline constexpr std::uint16_t KeyS = 0x53;
} // namespace vk

// The client picture of the window: 626 by 489 pixels.
inline constexpr int ClientWidth = 626;
inline constexpr int ClientHeight = 489;

// The base of a window: its picture, caption, timer and the event hooks the loop calls.
class TForm {
  public:
    TForm(TextRenderer& text, std::string caption);
    virtual ~TForm() = default;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    TCanvas Canvas;
    std::string Caption;

    virtual void FormCreate() {}
    virtual void FormPaint() {}
    virtual void FormDeactivate() {}
    virtual void FormKeyDown(std::uint16_t& key) { (void)key; }
    virtual void FormMouseDown(int button, int x, int y) { (void)button, (void)x, (void)y; }
    // The form's timer, which the loop drives; none by default.
    virtual TTimer* FormTimer() { return nullptr; }

    // Asks the loop to end the program once the running handler returns.
    void Close() { closed_ = true; }
    bool Closed() const { return closed_; }

  private:
    bool closed_ = false;
};

} // namespace zarvok
