#pragma once
#include "tools/ByteFile.h"

#include <filesystem>
#include <vector>

namespace zarvok::tools {

// A RIFF WAVE file of 16-bit PCM, one channel; samples run from -1 to 1 and are clamped.
Bytes encodeWav16Mono(const std::vector<double>& samples, int sampleRate);
void writeWav16Mono(const std::filesystem::path& path, const std::vector<double>& samples,
                    int sampleRate);

} // namespace zarvok::tools
