#include "backends/win32/WinSound.h"

#include "backends/common/WaveFile.h"
#include "backends/win32/WinApi.h"

#include <mmsystem.h>

#include <iostream>

namespace zarvok {

namespace {

// A whole wave file in memory, where PlaySound reads it while it plays.
class MemorySound final : public Sound {
  public:
    explicit MemorySound(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    const std::uint8_t* data() const { return bytes_.data(); }

  private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace

WinSoundDevice::~WinSoundDevice() {
    stop();
}

bool WinSoundDevice::hasDevice() {
    if (!device_) {
        device_ = waveOutGetNumDevs() > 0;
        if (!*device_)
            std::cerr << "zarvok: no audio device (no wave output); playing without sound\n";
    }
    return *device_;
}

std::unique_ptr<Sound> WinSoundDevice::load(const std::string& path) {
    return std::make_unique<MemorySound>(readWaveFile(path));
}

void WinSoundDevice::play(Sound& sound) {
    if (!hasDevice()) return;
    const auto& memory = static_cast<MemorySound&>(sound);
    PlaySoundW(reinterpret_cast<LPCWSTR>(memory.data()), nullptr,
               SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

void WinSoundDevice::stop() {
    // The player holds no pointer into a sound once this returns, so the sound may be freed.
    if (device_.value_or(false)) PlaySoundW(nullptr, nullptr, 0);
}

} // namespace zarvok
