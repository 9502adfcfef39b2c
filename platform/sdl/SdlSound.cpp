#include "platform/sdl/SdlSound.h"

#include "platform/sdl/SdlWave.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

namespace zarvok {

namespace {

using Samples = std::vector<std::int16_t>;
using SteadyClock = std::chrono::steady_clock;

// Frames per device buffer: about 23 ms at 44.1 kHz.
constexpr Uint16 BufferFrames = 1024;

// A sound in the playback format; whatever plays shares its samples.
class WaveSound final : public Sound {
  public:
    explicit WaveSound(Samples samples)
        : samples_(std::make_shared<const Samples>(std::move(samples))) {}
    const std::shared_ptr<const Samples>& samples() const { return samples_; }

  private:
    std::shared_ptr<const Samples> samples_;
};

} // namespace

// The game's thread calls play and stop; SDL's audio thread calls fill; the helper thread opens
// and closes the device. They share the fields below the mutex. No SDL audio call is made while
// the mutex is held, since SDL holds its own lock around fill.
struct SdlSoundDevice::Impl {
    explicit Impl(std::chrono::milliseconds delay) : sleepDelay(delay) {}

    const std::chrono::milliseconds sleepDelay;
    bool audioStarted = false; // SDL's audio subsystem; the helper thread's alone
    std::atomic<long long> startDelayUs{-1};

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::shared_ptr<const Samples> sound;
    std::size_t position = 0;
    bool sounding = false;
    SteadyClock::time_point playCalled;
    DeviceState state = DeviceState::NotOpened;
    SDL_AudioDeviceID device = 0;
    bool quitting = false;

    std::thread helper; // last: it starts once everything above is ready

    void run();
    void wake(std::unique_lock<std::mutex>& lock);
    void sleep(std::unique_lock<std::mutex>& lock);
    SDL_AudioDeviceID openDevice(std::string& failure);
    void fill(Uint8* stream, int length);
};

// The helper thread: opens the device when a sound waits for it, closes it after the sleep
// delay without sound, and otherwise waits.
void SdlSoundDevice::Impl::run() {
    std::unique_lock lock(mutex);
    const auto needsDevice = [this] {
        return sounding && (state == DeviceState::NotOpened || state == DeviceState::Asleep);
    };
    while (!quitting) {
        if (needsDevice()) {
            wake(lock);
        } else if (state == DeviceState::Open && !sounding) {
            if (!changed.wait_for(lock, sleepDelay, [this] { return quitting || sounding; }))
                sleep(lock);
        } else {
            changed.wait(lock, [&] {
                return quitting || needsDevice() || (state == DeviceState::Open && !sounding);
            });
        }
    }
    if (state == DeviceState::Open) sleep(lock);
}

void SdlSoundDevice::Impl::wake(std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    std::string failure;
    const SDL_AudioDeviceID opened = openDevice(failure);
    lock.lock();
    if (opened == 0) {
        state = DeviceState::Unavailable;
        sounding = false;
        std::cerr << "zarvok: no audio device (" + failure + "); playing without sound\n";
        return;
    }
    device = opened;
    state = DeviceState::Open;
    lock.unlock();
    SDL_PauseAudioDevice(opened, 0);
    lock.lock();
}

void SdlSoundDevice::Impl::sleep(std::unique_lock<std::mutex>& lock) {
    const SDL_AudioDeviceID closing = device;
    device = 0;
    state = DeviceState::Asleep; // fill stays silent from here on
    lock.unlock();
    SDL_CloseAudioDevice(closing);
    lock.lock();
}

// Opens the default device in the playback format (SDL converts for the hardware); 0 and the
// reason when it cannot.
SDL_AudioDeviceID SdlSoundDevice::Impl::openDevice(std::string& failure) {
    if (!audioStarted && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return 0;
    }
    audioStarted = true;
    SDL_AudioSpec wanted{};
    wanted.freq = PlaybackFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = PlaybackChannels;
    wanted.samples = BufferFrames;
    wanted.userdata = this;
    wanted.callback = [](void* self, Uint8* stream, int length) {
        static_cast<Impl*>(self)->fill(stream, length);
    };
    const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (opened == 0) failure = SDL_GetError();
    return opened;
}

// SDL's audio thread asks for the next samples: the playing sound, then silence.
void SdlSoundDevice::Impl::fill(Uint8* stream, int length) {
    std::memset(stream, 0, std::size_t(length));
    std::lock_guard lock(mutex);
    if (!sounding || state != DeviceState::Open || !sound) return;
    const std::size_t wanted = std::size_t(length) / sizeof(std::int16_t);
    const std::size_t count = std::min(wanted, sound->size() - position);
    if (position == 0) {
        startDelayUs =
            std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - playCalled)
                .count();
    }
    std::memcpy(stream, sound->data() + position, count * sizeof(std::int16_t));
    position += count;
    if (position >= sound->size()) {
        sounding = false;
        changed.notify_all();
    }
}

SdlSoundDevice::SdlSoundDevice(std::chrono::milliseconds sleepDelay)
    : impl_(std::make_unique<Impl>(sleepDelay)) {
    impl_->helper = std::thread([impl = impl_.get()] { impl->run(); });
}

SdlSoundDevice::~SdlSoundDevice() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->quitting = true;
    }
    impl_->changed.notify_all();
    impl_->helper.join();
    if (impl_->audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<Sound> SdlSoundDevice::load(const std::string& path) {
    return std::make_unique<WaveSound>(loadWaveFile(path));
}

void SdlSoundDevice::play(Sound& sound) {
    const auto* wave = dynamic_cast<WaveSound*>(&sound);
    if (!wave) return;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->state == DeviceState::Unavailable) return;
        impl_->sound = wave->samples();
        impl_->position = 0;
        impl_->sounding = !impl_->sound->empty();
        impl_->playCalled = SteadyClock::now();
        impl_->startDelayUs = -1;
    }
    impl_->changed.notify_all();
}

void SdlSoundDevice::stop() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->sounding = false;
        impl_->sound.reset();
    }
    impl_->changed.notify_all();
}

SdlSoundDevice::DeviceState SdlSoundDevice::deviceState() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->state;
}

std::optional<std::chrono::microseconds> SdlSoundDevice::lastStartDelay() const {
    const long long delay = impl_->startDelayUs;
    if (delay < 0) return std::nullopt;
    return std::chrono::microseconds(delay);
}

} // namespace zarvok
