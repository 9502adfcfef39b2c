#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zarvok {

// Frames the output asks for at a time: about 23 ms at 44.1 kHz.
inline constexpr int OutputBufferFrames = 1024;

// Where the sound device's samples go: an audio device that pulls them in the playback format
// (see SdlWave.h) on a thread of its own. SDL's audio is the real one; tests put in a device as
// slow as a real sound server.
class AudioOutput {
  public:
    // Writes `count` interleaved samples; called on the output's own thread.
    using Fill = std::function<void(std::int16_t* samples, std::size_t count)>;

    virtual ~AudioOutput() = default;
    // Opens the device and starts pulling from fill. May take long; false and the reason when
    // the device cannot be opened.
    virtual bool open(Fill fill, std::string& failure) = 0;
    // Stops pulling and closes the device; fill is not called once this returns.
    virtual void close() = 0;
};

// The default audio device through SDL, which converts the samples for the hardware.
std::unique_ptr<AudioOutput> sdlAudioOutput();

} // namespace zarvok
