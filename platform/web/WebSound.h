#pragma once
#include "platform/Services.h"

namespace zarvok {

// Sound through Web Audio: each wave file decoded once; silent until the player's first key or
// click unlocks audio, as browsers require, and silent where the browser has no audio.
class WebSoundDevice final : public SoundDevice {
  public:
    std::unique_ptr<Sound> load(const std::string& path) override;
    void play(Sound& sound) override;
    void stop() override;
};

} // namespace zarvok
