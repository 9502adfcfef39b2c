/*
 * Turns polled XInput states into form events. Each poll reads the chosen slots through getState_,
 * padReading puts a state into the core's terms, and pads_ makes events of that reading.
 * connected_ remembers which slots answered last time, so empty ones are skipped unless
 * lookForNew_ is set. Without a getState_ function, poll gives no events.
 */
#include "backends/win32/WinGamepads.h"

#include <utility>

namespace zarvok {

namespace {

// XInput's buttons and the core's.
constexpr std::pair<WORD, PadButton> ButtonTable[] = {
    {XINPUT_GAMEPAD_A, PadButton::A},
    {XINPUT_GAMEPAD_B, PadButton::B},
    {XINPUT_GAMEPAD_X, PadButton::X},
    {XINPUT_GAMEPAD_Y, PadButton::Y},
    {XINPUT_GAMEPAD_BACK, PadButton::Back},
    {XINPUT_GAMEPAD_START, PadButton::Start},
    {XINPUT_GAMEPAD_LEFT_SHOULDER, PadButton::LeftShoulder},
    {XINPUT_GAMEPAD_RIGHT_SHOULDER, PadButton::RightShoulder},
    {XINPUT_GAMEPAD_DPAD_UP, PadButton::DpadUp},
    {XINPUT_GAMEPAD_DPAD_DOWN, PadButton::DpadDown},
    {XINPUT_GAMEPAD_DPAD_LEFT, PadButton::DpadLeft},
    {XINPUT_GAMEPAD_DPAD_RIGHT, PadButton::DpadRight},
};

// The newest XInput first; the one every Windows since Vista has after it.
HMODULE loadXInput() {
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll"}) {
        if (HMODULE library = LoadLibraryW(name)) return library;
    }
    return nullptr;
}

} // namespace

PadReading padReading(const XINPUT_GAMEPAD& gamepad) {
    PadReading reading;
    for (const auto& [bit, button] : ButtonTable) {
        if (gamepad.wButtons & bit) reading.buttons |= padBit(button);
    }
    reading.stickX = gamepad.sThumbLX;
    // As an int, the lowest value, -32768, can become 32768, which a signed 16-bit value could not
    // hold.
    reading.stickY = -int(gamepad.sThumbLY); // XInput's y grows upwards
    return reading;
}

WinGamepads::WinGamepads() : library_(loadXInput()) {
    if (library_)
        getState_ = reinterpret_cast<GetState>(
            reinterpret_cast<void*>(GetProcAddress(library_, "XInputGetState")));
}

// library_ stays null here, so the destructor frees nothing.
WinGamepads::WinGamepads(GetState getState) : getState_(getState) {}

WinGamepads::~WinGamepads() {
    if (library_) FreeLibrary(library_);
}

std::vector<FormEvent> WinGamepads::poll() {
    std::vector<FormEvent> events;
    if (!getState_) return events;
    for (DWORD slot = 0; slot < XUSER_MAX_COUNT; ++slot) {
        // lookForNew_ starts true, so the first poll tries every slot; after that, a slot that
        // stops answering is left out until lookForNew is called.
        if (connected_[slot] || lookForNew_) readSlot(slot, events);
    }
    lookForNew_ = false;
    return events;
}

void WinGamepads::readSlot(DWORD slot, std::vector<FormEvent>& events) {
    XINPUT_STATE state{};
    const bool connected = getState_(slot, &state) == ERROR_SUCCESS;
    const int pad = int(slot);
    if (connected) {
        const std::vector<FormEvent> read = pads_.read(pad, padReading(state.Gamepad));
        events.insert(events.end(), read.begin(), read.end());
    } else if (connected_[slot]) {
        // Only a slot that answered last time gets here, and connected_ turns false below, so
        // pads_ is told of each loss once.
        if (const std::optional<FormEvent> released = pads_.removed(pad))
            events.push_back(*released);
    }
    connected_[slot] = connected;
}

bool WinGamepads::anyConnected() const {
    for (const bool connected : connected_) {
        if (connected) return true;
    }
    return false;
}

} // namespace zarvok
