#pragma once
#include "platform/Services.h"

namespace zarvok {

// Wave files played from memory with PlaySound (SND_MEMORY | SND_ASYNC): one sound at a time, a
// new one cutting the previous short. Without a wave output device the game plays silently.
class WinSoundDevice final : public SoundDevice {
  public:
    WinSoundDevice();
    ~WinSoundDevice() override;
    WinSoundDevice(const WinSoundDevice&) = delete;
    WinSoundDevice& operator=(const WinSoundDevice&) = delete;

    std::unique_ptr<Sound> load(const std::string& path) override;
    void play(Sound& sound) override;
    void stop() override;
    bool hasDevice() const { return device_; }

  private:
    bool device_ = false;
};

} // namespace zarvok
