#pragma once
#include "backends/sdl/SdlAudioOutput.h"
#include "core/services/Services.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace zarvok {

// Wave files played on one channel through SDL's audio: a new sound cuts the previous one
// short. Files are read and converted when loaded. The audio device opens on a helper thread
// when the first sound plays, so a slow or missing sound server never holds up the window. It
// stays open while a game runs, so the game's sounds start within one buffer of the device, and
// otherwise closes once nothing has played for a while, so an idle game wakes nobody. Without a
// device the game runs silent and says so once on stderr.
class SdlSoundDevice final : public SoundDevice {
  public:
    enum class DeviceState {
        NotOpened,   // nothing has played and no game has run yet
        Open,        // in play, playing, or silent for less than the sleep delay
        Asleep,      // closed after the sleep delay; the next sound or game opens it again
        Unavailable, // could not be opened: silent from now on
    };

    explicit SdlSoundDevice(std::chrono::milliseconds sleepDelay = std::chrono::seconds(1),
                            std::unique_ptr<AudioOutput> output = sdlAudioOutput());
    ~SdlSoundDevice() override;
    SdlSoundDevice(const SdlSoundDevice&) = delete;
    SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

    std::unique_ptr<Sound> load(const std::string& path) override;
    void play(Sound& sound) override;
    void stop() override;
    // While in play the device opens, if it is not open yet, and does not sleep; once released it
    // sleeps after the delay without sound.
    void stayAwake(bool inPlay) override;

    DeviceState deviceState() const;
    // How long after the last play call its first samples went to the device; none until they
    // did.
    std::optional<std::chrono::microseconds> lastStartDelay() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zarvok
