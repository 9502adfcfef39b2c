#include "tools/WavFile.h"

#include <algorithm>
#include <cmath>

namespace zarvok::tools {

namespace {

constexpr std::uint16_t PcmFormat = 1;
constexpr std::uint16_t Channels = 1;
constexpr std::uint16_t BytesPerSample = 2;
constexpr std::uint32_t FormatChunkSize = 16;

std::uint16_t toPcm16(double sample) {
    const double scaled = std::round(std::clamp(sample, -1.0, 1.0) * 32767.0);
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(scaled));
}

void appendFormatChunk(Bytes& out, int sampleRate) {
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    appendTag(out, "fmt ");
    appendLe32(out, FormatChunkSize);
    appendLe16(out, PcmFormat);
    appendLe16(out, Channels);
    appendLe32(out, rate);
    appendLe32(out, rate * Channels * BytesPerSample);
    appendLe16(out, Channels * BytesPerSample);
    appendLe16(out, 8 * BytesPerSample);
}

void appendDataChunk(Bytes& out, const std::vector<double>& samples) {
    appendTag(out, "data");
    appendLe32(out, static_cast<std::uint32_t>(samples.size() * BytesPerSample));
    for (double s : samples) appendLe16(out, toPcm16(s));
}

} // namespace

Bytes encodeWav16Mono(const std::vector<double>& samples, int sampleRate) {
    Bytes body;
    appendTag(body, "WAVE");
    appendFormatChunk(body, sampleRate);
    appendDataChunk(body, samples);
    Bytes out;
    appendTag(out, "RIFF");
    appendLe32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

void writeWav16Mono(const std::filesystem::path& path, const std::vector<double>& samples,
                    int sampleRate) {
    writeFile(path, encodeWav16Mono(samples, sampleRate));
}

} // namespace zarvok::tools
