#pragma once
// A wave file read and checked with the standard library only: the one check of every backend
// before its own decoder or player gets the file (SDL's decoder, Win32's PlaySound, the
// browser's audio decoder), so that a damaged file is named alike everywhere.
#include <cstdint>
#include <string>
#include <vector>

namespace zarvok {

// Reads a whole wave file and checks that it is uncompressed PCM whose chunks lie inside the
// file. Throws EFileError ("Cannot open sound "<path>": <reason>") when it is missing,
// unreadable, empty, truncated or not such a wave file.
std::vector<std::uint8_t> readWaveFile(const std::string& path);

// The same check on bytes already read; returns the reason it fails, or an empty string.
std::string waveFileFault(const std::vector<std::uint8_t>& bytes);

} // namespace zarvok
