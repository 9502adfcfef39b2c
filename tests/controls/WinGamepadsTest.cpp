// Controllers through XInput, with a stand-in for XInputGetState: each poll reads the connected
// controllers, the empty slots only at the first poll and after a device change (reading an
// empty slot is slow on Windows), and the readings become the game's keys.
#include "backends/win32/WinGamepads.h"
#include "core/toolkit/Form.h"

#include <gtest/gtest.h>

#include <array>

namespace zarvok::test {
namespace {

struct FakeXInput {
    std::array<bool, XUSER_MAX_COUNT> connected{};
    std::array<XINPUT_GAMEPAD, XUSER_MAX_COUNT> pads{};
    std::array<int, XUSER_MAX_COUNT> reads{};
};
FakeXInput fake;

DWORD WINAPI fakeGetState(DWORD slot, XINPUT_STATE* state) {
    ++fake.reads.at(slot);
    if (!fake.connected.at(slot)) return ERROR_DEVICE_NOT_CONNECTED;
    state->dwPacketNumber = 1;
    state->Gamepad = fake.pads.at(slot);
    return ERROR_SUCCESS;
}

FormEvent key(std::uint16_t code) {
    FormEvent event{FormEvent::Kind::Key};
    event.key = code;
    return event;
}

FormEvent held(FormEvent::Kind kind, std::uint16_t code, HoldSource source) {
    FormEvent event{kind};
    event.key = code;
    event.source = source;
    return event;
}

class WinGamepadsTest : public ::testing::Test {
  protected:
    void SetUp() override { fake = FakeXInput{}; }
};

TEST_F(WinGamepadsTest, ButtonsAndTheStickGiveTheGamesKeys) {
    WinGamepads pads(fakeGetState);
    fake.connected[1] = true;
    EXPECT_EQ(pads.poll(), std::vector<FormEvent>{});
    EXPECT_TRUE(pads.anyConnected());
    fake.pads[1].wButtons = XINPUT_GAMEPAD_START | XINPUT_GAMEPAD_DPAD_LEFT;
    const std::vector<FormEvent> pressed{
        key(vk::Return), held(FormEvent::Kind::HoldKey, vk::Left, HoldSource::Buttons)};
    EXPECT_EQ(pads.poll(), pressed);
    fake.pads[1].wButtons = 0;
    fake.pads[1].sThumbLY = 30000; // XInput's stick pushed up
    const std::vector<FormEvent> moved{
        held(FormEvent::Kind::ReleaseKey, vk::Left, HoldSource::Buttons),
        held(FormEvent::Kind::HoldKey, vk::Up, HoldSource::Stick)};
    EXPECT_EQ(pads.poll(), moved);
    // Pulled out while the stick leans: its hold is let go, and polling stops.
    fake.connected[1] = false;
    EXPECT_EQ(pads.poll(),
              std::vector<FormEvent>{held(FormEvent::Kind::ReleaseKey, vk::Up, HoldSource::Stick)});
    EXPECT_FALSE(pads.anyConnected());
}

TEST_F(WinGamepadsTest, EmptySlotsAreReadOnlyAtFirstAndAfterADeviceChange) {
    WinGamepads pads(fakeGetState);
    pads.poll();
    pads.poll();
    EXPECT_EQ(fake.reads, (std::array<int, XUSER_MAX_COUNT>{1, 1, 1, 1}));
    fake.connected[2] = true;
    fake.pads[2].wButtons = XINPUT_GAMEPAD_A;
    EXPECT_EQ(pads.poll(), std::vector<FormEvent>{}) << "not looked for yet";
    pads.lookForNew();
    EXPECT_EQ(pads.poll(), std::vector<FormEvent>{key(vk::Space)});
    pads.poll();
    EXPECT_EQ(fake.reads, (std::array<int, XUSER_MAX_COUNT>{2, 2, 3, 2}));
}

TEST_F(WinGamepadsTest, WithoutXInputThereAreNoControllers) {
    WinGamepads pads(nullptr);
    EXPECT_EQ(pads.poll(), std::vector<FormEvent>{});
    EXPECT_FALSE(pads.anyConnected());
}

} // namespace
} // namespace zarvok::test
