#pragma once
#include "core/services/Services.h"

#include <optional>

namespace zarvok {

// Wave files played from memory with PlaySound (SND_MEMORY | SND_ASYNC): one sound at a time, a
// new one cutting the previous short. The device is looked for when the first sound plays;
// without a wave output device the game says so once and plays silently.
class WinSoundDevice final : public SoundDevice {
  public:
    WinSoundDevice() = default;
    ~WinSoundDevice() override;
    WinSoundDevice(const WinSoundDevice&) = delete;
    WinSoundDevice& operator=(const WinSoundDevice&) = delete;

    std::unique_ptr<Sound> load(const std::string& path) override;
    void play(Sound& sound) override;
    void stop() override;

  private:
    bool hasDevice();

    std::optional<bool> device_; // unknown until the first sound
};

} // namespace zarvok
