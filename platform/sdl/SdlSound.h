#pragma once
#include "platform/Services.h"

#include <memory>
#include <string>

namespace zarvok {

// Wave files through SDL2_mixer, played on one channel. Without an audio device the game runs
// silent: files are still checked the same way, but nothing is kept or played.
class SdlSoundDevice final : public SoundDevice {
  public:
    SdlSoundDevice();
    ~SdlSoundDevice() override;
    SdlSoundDevice(const SdlSoundDevice&) = delete;
    SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

    std::unique_ptr<Sound> load(const std::string& path) override;
    void play(Sound& sound) override;
    void stop() override;

    // Whether an audio device was opened.
    bool hasDevice() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zarvok
