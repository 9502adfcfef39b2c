#include "platform/sdl/SdlSound.h"

#include "platform/FileError.h"
#include "platform/sdl/SdlWave.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <iostream>

namespace zarvok {

namespace {

// Every sound plays on this one channel, so a new sound cuts the previous one short.
constexpr int SoundChannel = 0;

[[noreturn]] void failToOpen(const std::string& path, const std::string& reason) {
    throw EFileError("Cannot open sound \"" + path + "\": " + reason);
}

// A sound decoded for the open device.
class MixerSound final : public Sound {
  public:
    explicit MixerSound(Mix_Chunk* chunk) : chunk_(chunk) {}
    ~MixerSound() override { Mix_FreeChunk(chunk_); }
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;
    Mix_Chunk* chunk() const { return chunk_; }

  private:
    Mix_Chunk* chunk_;
};

// A checked file with no device to play it on.
class SilentSound final : public Sound {};

// Opens the audio device; on failure returns the reason, else an empty string.
std::string openAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return reason;
    }
    Mix_AllocateChannels(1);
    return {};
}

} // namespace

struct SdlSoundDevice::Impl {
    bool device = false;
};

SdlSoundDevice::SdlSoundDevice() : impl_(std::make_unique<Impl>()) {
    const std::string reason = openAudio();
    impl_->device = reason.empty();
    if (!impl_->device) {
        std::cerr << "zarvok: no audio device (" << reason << "); playing without sound\n";
    }
}

SdlSoundDevice::~SdlSoundDevice() {
    if (!impl_->device) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<Sound> SdlSoundDevice::load(const std::string& path) {
    checkWaveFile(path);
    if (!impl_->device) return std::make_unique<SilentSound>();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) failToOpen(path, std::string("cannot decode it (") + Mix_GetError() + ")");
    return std::make_unique<MixerSound>(chunk);
}

void SdlSoundDevice::play(Sound& sound) {
    if (const auto* mixed = dynamic_cast<MixerSound*>(&sound)) {
        Mix_PlayChannel(SoundChannel, mixed->chunk(), 0);
    }
}

void SdlSoundDevice::stop() {
    if (impl_->device) Mix_HaltChannel(SoundChannel);
}

bool SdlSoundDevice::hasDevice() const {
    return impl_->device;
}

} // namespace zarvok
