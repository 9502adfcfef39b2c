#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zarvok {

// The format sounds play in: signed 16-bit samples in the machine's byte order, two channels
// interleaved, 44100 frames a second.
inline constexpr int PlaybackFrequency = 44100;
inline constexpr int PlaybackChannels = 2;

// Checks that a file is a wave file SDL can play; throws EFileError with a clear message when
// it is missing, unreadable, empty, truncated or not a wave file.
void checkWaveFile(const std::string& path);

// Checks a wave file as checkWaveFile does and returns its sound in the playback format.
std::vector<std::int16_t> loadWaveFile(const std::string& path);

} // namespace zarvok
