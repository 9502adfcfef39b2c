#pragma once
// The codes of the keys a form is sent, and the modifiers held with them.
#include <cstdint>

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
inline constexpr std::uint16_t KeyC = 0x43;
inline constexpr std::uint16_t KeyD = 0x44;
inline constexpr std::uint16_t KeyN = 0x4E;
inline constexpr std::uint16_t KeyS = 0x53;
inline constexpr std::uint16_t KeyT = 0x54;
inline constexpr std::uint16_t KeyV = 0x56;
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

} // namespace zarvok
