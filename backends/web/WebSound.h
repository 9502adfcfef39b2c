#pragma once
#include "core/services/Services.h"

namespace zarvok {

// Sound through Web Audio: every wave file of the game's folder is decoded while the page loads,
// before the game starts, so no play waits for a decoder; silent until the player's first key or
// click unlocks audio, as browsers require, and silent where the browser has no audio or cannot
// decode a file. Whether a game runs is handed on to the page, which keeps the screen on meanwhile.
class WebSoundDevice final : public SoundDevice {
  public:
    std::unique_ptr<Sound> load(const std::string& path) override;
    void play(Sound& sound) override;
    void stop() override;
    void stayAwake(bool inPlay) override;

  private:
    bool inPlay_ = false;
};

} // namespace zarvok
