/*
 * Reads a wave file and returns its samples as 16-bit integers in the machine's byte order, with
 * the channels and frequency used for playback. DecodedWave holds SDL's decoded buffer while
 * inPlaybackFormat converts a copy of it, and frees it afterwards.
 */
#include "backends/sdl/SdlWave.h"

#include "backends/common/WaveFile.h"
#include "core/files/FileError.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace zarvok {

namespace {

// A checked wave file's samples as SDL decoded them, in the file's own format.
class DecodedWave {
  public:
    explicit DecodedWave(const std::string& path);
    ~DecodedWave() { SDL_FreeWAV(buffer_); }
    DecodedWave(const DecodedWave&) = delete;
    DecodedWave& operator=(const DecodedWave&) = delete;

    std::vector<std::int16_t> inPlaybackFormat(const std::string& path) const;

  private:
    SDL_AudioSpec format_{};
    Uint8* buffer_ = nullptr;
    Uint32 length_ = 0;
};

DecodedWave::DecodedWave(const std::string& path) {
    const std::vector<std::uint8_t> bytes = readWaveFile(path);
    // SDL reads straight from bytes without copying them, so they must live until the load is
    // done. The 1 passed to the load makes SDL close the stream itself.
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!memory || !SDL_LoadWAV_RW(memory, 1, &format_, &buffer_, &length_))
        raiseSoundError(path, SDL_GetError());
}

std::vector<std::int16_t> DecodedWave::inPlaybackFormat(const std::string& path) const {
    SDL_AudioCVT conversion;
    if (SDL_BuildAudioCVT(&conversion, format_.format, format_.channels, format_.freq, AUDIO_S16SYS,
                          PlaybackChannels, PlaybackFrequency) < 0) {
        raiseSoundError(path, std::string("cannot convert it (") + SDL_GetError() + ")");
    }
    // SDL converts in place, and the data may grow on the way, so the buffer needs len_mult times
    // the length: 1000 bytes with a len_mult of 4 take 4000.
    std::vector<Uint8> work(std::size_t(length_) * std::size_t(std::max(conversion.len_mult, 1)));
    std::copy(buffer_, buffer_ + length_, work.begin());
    conversion.buf = work.data();
    conversion.len = int(length_);
    if (conversion.needed && SDL_ConvertAudio(&conversion) != 0) {
        raiseSoundError(path, std::string("cannot convert it (") + SDL_GetError() + ")");
    }
    // len_cvt is set by SDL_ConvertAudio, so without a conversion the decoded length is the one to
    // use.
    const std::size_t bytes = conversion.needed ? std::size_t(conversion.len_cvt) : length_;
    // The division drops an odd last byte: 1001 bytes give 500 samples.
    std::vector<std::int16_t> samples(bytes / sizeof(std::int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    return samples;
}

} // namespace

std::vector<std::int16_t> loadWaveFile(const std::string& path) {
    // The temporary lives until the end of this statement, so its buffer is still there during the
    // conversion.
    return DecodedWave(path).inPlaybackFormat(path);
}

} // namespace zarvok
