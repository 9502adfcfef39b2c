#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zarvok {

// The format sounds play in: signed 16-bit samples in the machine's byte order, two channels
// interleaved, 44100 frames a second.
inline constexpr int PlaybackFrequency = 44100;
inline constexpr int PlaybackChannels = 2;

// Checks a wave file as every backend does (readWaveFile) and returns its sound in the playback
// format; throws EFileError naming the file and the reason when it cannot.
std::vector<std::int16_t> loadWaveFile(const std::string& path);

} // namespace zarvok
