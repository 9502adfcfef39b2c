#pragma once
// Game controllers on Windows, through XInput (a system DLL since Windows 8), read by polling:
// Windows sends no messages for them. Their buttons and stick go to the core's controller input
// (core/controls/Gamepads.h), which gives the game's keys with the desktop's button table.
#include "backends/win32/WinApi.h"
#include "core/controls/Gamepads.h"
#include "core/toolkit/FormEvent.h"

#include <xinput.h>

#include <array>
#include <vector>

namespace zarvok {

// A controller's buttons and left stick in the core's terms (the stick's y grows downwards).
PadReading padReading(const XINPUT_GAMEPAD& gamepad);

class WinGamepads {
  public:
    using GetState = DWORD(WINAPI*)(DWORD slot, XINPUT_STATE* state);

    // Loads XInput; without it there are no controllers, and nothing else changes.
    WinGamepads();
    // Reads controllers through this function instead (tests).
    explicit WinGamepads(GetState getState);
    ~WinGamepads();
    WinGamepads(const WinGamepads&) = delete;
    WinGamepads& operator=(const WinGamepads&) = delete;

    // What the controllers did since the last poll. Connected ones are read at each poll; empty
    // slots only at the first and after lookForNew, as reading an empty slot is slow.
    std::vector<FormEvent> poll();
    // A device came or went (WM_DEVICECHANGE): the next poll looks at the empty slots too.
    void lookForNew() { lookForNew_ = true; }
    // Whether a controller is connected, so that the window polls while waiting.
    bool anyConnected() const;

  private:
    void readSlot(DWORD slot, std::vector<FormEvent>& events);

    HMODULE library_ = nullptr;
    GetState getState_ = nullptr;
    std::array<bool, XUSER_MAX_COUNT> connected_{};
    bool lookForNew_ = true;
    Gamepads pads_;
};

} // namespace zarvok
