#pragma once
#include "platform/Services.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace zarvok {

// Wave files played on one channel through SDL's audio: a new sound cuts the previous one
// short. Files are read and converted when loaded. The audio device opens on a helper thread
// when the first sound plays, so a slow or missing sound server never holds up the window, and
// it closes again once nothing has played for a while, so a silent game wakes nobody. Without
// a device the game runs silent and says so once on stderr.
class SdlSoundDevice final : public SoundDevice {
  public:
    enum class DeviceState {
        NotOpened,   // nothing has played yet
        Open,        // playing, or silent for less than the sleep delay
        Asleep,      // closed after the sleep delay; the next sound opens it again
        Unavailable, // could not be opened: silent from now on
    };

    explicit SdlSoundDevice(std::chrono::milliseconds sleepDelay = std::chrono::seconds(1));
    ~SdlSoundDevice() override;
    SdlSoundDevice(const SdlSoundDevice&) = delete;
    SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

    std::unique_ptr<Sound> load(const std::string& path) override;
    void play(Sound& sound) override;
    void stop() override;

    DeviceState deviceState() const;
    // How long after the last play call its first samples went to the device; none until they
    // did.
    std::optional<std::chrono::microseconds> lastStartDelay() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zarvok
