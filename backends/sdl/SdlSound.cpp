#include "backends/sdl/SdlSound.h"

#include "backends/sdl/SdlWave.h"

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

// The game's thread calls play, stop and stayAwake; the output's thread calls fill; the helper
// thread opens and closes the output. They share the fields below the mutex. The output is
// never opened or closed while the mutex is held, since it may call fill meanwhile.
struct SdlSoundDevice::Impl {
    Impl(std::chrono::milliseconds delay, std::unique_ptr<AudioOutput> audio)
        : sleepDelay(delay), output(std::move(audio)) {}

    const std::chrono::milliseconds sleepDelay;
    const std::unique_ptr<AudioOutput> output; // opened and closed by the helper thread alone
    std::atomic<long long> startDelayUs{-1};

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::shared_ptr<const Samples> sound;
    std::size_t position = 0;
    std::size_t end = 0; // the sound plays up to here: its length, or where a stop cut it
    bool sounding = false;
    bool inPlay = false;
    // Whether fill hands out the sound: from just before the output opens until it is about to
    // close, so a sound that starts meanwhile waits for the next opening instead of being lost.
    bool delivering = false;
    SteadyClock::time_point playCalled;
    DeviceState state = DeviceState::NotOpened;
    bool quitting = false;

    std::thread helper; // last: it starts once everything above is ready

    bool needsDevice() const {
        return (sounding || inPlay) &&
               (state == DeviceState::NotOpened || state == DeviceState::Asleep);
    }
    bool idleOpen() const { return state == DeviceState::Open && !sounding && !inPlay; }
    void run();
    void wake(std::unique_lock<std::mutex>& lock);
    void sleep(std::unique_lock<std::mutex>& lock);
    void fill(std::int16_t* samples, std::size_t count);
};

// The helper thread: opens the device when a sound or a game waits for it, closes it after the
// sleep delay without sound or game, and otherwise waits.
void SdlSoundDevice::Impl::run() {
    std::unique_lock lock(mutex);
    while (!quitting) {
        if (needsDevice()) {
            wake(lock);
        } else if (idleOpen()) {
            if (!changed.wait_for(lock, sleepDelay,
                                  [this] { return quitting || sounding || inPlay; }))
                sleep(lock);
        } else {
            changed.wait(lock, [this] { return quitting || needsDevice() || idleOpen(); });
        }
    }
    if (state == DeviceState::Open) sleep(lock);
}

void SdlSoundDevice::Impl::wake(std::unique_lock<std::mutex>& lock) {
    delivering = true;
    lock.unlock();
    std::string failure;
    const bool opened = output->open(
        [this](std::int16_t* samples, std::size_t count) { fill(samples, count); }, failure);
    lock.lock();
    if (!opened) {
        delivering = false;
        state = DeviceState::Unavailable;
        sounding = false;
        std::cerr << "zarvok: no audio device (" + failure + "); playing without sound\n";
        return;
    }
    state = DeviceState::Open;
}

void SdlSoundDevice::Impl::sleep(std::unique_lock<std::mutex>& lock) {
    delivering = false; // fill stays silent from here on
    state = DeviceState::Asleep;
    lock.unlock();
    output->close();
    lock.lock();
}

// The output asks for the next samples: the playing sound, then silence.
void SdlSoundDevice::Impl::fill(std::int16_t* samples, std::size_t count) {
    std::fill_n(samples, count, std::int16_t(0));
    std::lock_guard lock(mutex);
    if (!sounding || !delivering || !sound) return;
    const std::size_t taken = std::min(count, end - position);
    if (position == 0) {
        startDelayUs =
            std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - playCalled)
                .count();
    }
    std::memcpy(samples, sound->data() + position, taken * sizeof(std::int16_t));
    position += taken;
    if (position >= end) {
        sounding = false;
        changed.notify_all();
    }
}

SdlSoundDevice::SdlSoundDevice(std::chrono::milliseconds sleepDelay,
                               std::unique_ptr<AudioOutput> output)
    : impl_(std::make_unique<Impl>(sleepDelay, std::move(output))) {
    impl_->helper = std::thread([impl = impl_.get()] { impl->run(); });
}

SdlSoundDevice::~SdlSoundDevice() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->quitting = true;
    }
    impl_->changed.notify_all();
    impl_->helper.join();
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
        impl_->end = impl_->sound->size();
        impl_->sounding = impl_->end > 0;
        impl_->playCalled = SteadyClock::now();
        impl_->startDelayUs = -1;
    }
    impl_->changed.notify_all();
}

// A stop ends the sound where it has got to in time since its play, as a device playing it
// the moment it was asked would have: the samples of that time still go out, however late the
// device takes them (a buffer's worth later, or after a sleeping device has opened), so a short
// sound stopped after it has had its time is heard whole.
void SdlSoundDevice::stop() {
    {
        std::lock_guard lock(impl_->mutex);
        Impl& self = *impl_;
        if (self.sounding) {
            const auto elapsed = SteadyClock::now() - self.playCalled;
            const auto frames =
                std::size_t(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() *
                            PlaybackFrequency / 1'000'000);
            self.end = std::min(self.end, std::max(self.position, frames * PlaybackChannels));
            self.sounding = self.position < self.end;
        }
        if (!self.sounding) self.sound.reset();
    }
    impl_->changed.notify_all();
}

void SdlSoundDevice::stayAwake(bool inPlay) {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->inPlay == inPlay) return;
        impl_->inPlay = inPlay;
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
