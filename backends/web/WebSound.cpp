#include "backends/web/WebSound.h"

#include "backends/common/WaveFile.h"
#include "backends/web/PageBridge.h"

#include <string>
#include <utility>

namespace zarvok {

namespace {

// A wave file that passed the check; the page decoded its samples while it loaded and keeps
// them under its path.
class WebSound final : public Sound {
  public:
    explicit WebSound(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

} // namespace

std::unique_ptr<Sound> WebSoundDevice::load(const std::string& path) {
    readWaveFile(path);
    return std::make_unique<WebSound>(path);
}

void WebSoundDevice::play(Sound& sound) {
    if (const auto* webSound = dynamic_cast<WebSound*>(&sound))
        zarvok_play_sound(webSound->path().c_str());
}

void WebSoundDevice::stop() {
    zarvok_stop_sound();
}

// Told after every handler; the page hears only of a change.
void WebSoundDevice::stayAwake(bool inPlay) {
    if (inPlay == inPlay_) return;
    inPlay_ = inPlay;
    zarvok_game_runs(inPlay ? 1 : 0);
}

} // namespace zarvok
