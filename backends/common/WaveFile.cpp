/*
 * Walks the chunks of a wave file to prove that its format can be played and its sound data is all
 * there. waveFileFault reports the first fault as text, and readWaveFile turns that text, or a
 * failure to read, into an exception naming the path.
 */
#include "backends/common/WaveFile.h"

#include "backends/common/LittleEndian.h"
#include "core/files/FileError.h"
#include "core/files/FilePath.h"

namespace zarvok {

namespace {

constexpr std::uint16_t PcmFormat = 1;
constexpr std::size_t ChunkHeaderSize = 8;
constexpr std::size_t RiffHeaderSize = 12;
constexpr std::size_t PcmFormatSize = 16;

bool hasTag(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* tag) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (bytes[at + i] != std::uint8_t(tag[i])) return false;
    }
    return true;
}

// Why a "fmt " chunk's contents cannot be played, or an empty string.
std::string formatFault(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t size) {
    // The fields below reach 16 bytes into the chunk, so a shorter one is refused before they are
    // read.
    if (size < PcmFormatSize) return "its format chunk is too short";
    const std::uint32_t format = littleEndian(bytes, at, 2);
    const std::uint32_t channels = littleEndian(bytes, at + 2, 2);
    const std::uint32_t rate = littleEndian(bytes, at + 4, 4);
    const std::uint32_t bits = littleEndian(bytes, at + 14, 2);
    if (format != PcmFormat) return "it is not uncompressed PCM";
    if (channels == 0 || rate == 0 || (bits != 8 && bits != 16)) return "its format is invalid";
    return {};
}

} // namespace

std::string waveFileFault(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < RiffHeaderSize || !hasTag(bytes, 0, "RIFF") || !hasTag(bytes, 8, "WAVE"))
        return "it is not a wave file";
    bool format = false;
    for (std::size_t at = RiffHeaderSize; at + ChunkHeaderSize <= bytes.size();) {
        const std::size_t size = littleEndian(bytes, at + 4, 4);
        const std::size_t body = at + ChunkHeaderSize;
        // The loop condition keeps body within the file, so the subtraction cannot wrap. Passing
        // this test also bounds the step to the next chunk.
        if (size > bytes.size() - body) return "the file is truncated";
        if (hasTag(bytes, at, "fmt ")) {
            const std::string fault = formatFault(bytes, body, size);
            if (!fault.empty()) return fault;
            format = true;
        } else if (hasTag(bytes, at, "data")) {
            // The walk ends at the first data chunk; whatever follows it is not examined.
            return format ? std::string() : "its data comes before its format";
        }
        // A chunk of 5 bytes is followed by one padding byte, so the next header starts 6 bytes
        // after body.
        at = body + size + (size & 1); // chunks are padded to an even size
    }
    // Reached only when no data chunk was found.
    return format ? "the file is truncated" : "it has no format chunk";
}

std::vector<std::uint8_t> readWaveFile(const std::string& path) {
    int error = 0;
    std::vector<std::uint8_t> bytes = readWholeFile(path, error);
    if (error != 0) raiseSoundError(path, ioErrorMessage(error));
    // Tested separately because waveFileFault would call an empty file not a wave file.
    if (bytes.empty()) raiseSoundError(path, "the file is empty");
    const std::string fault = waveFileFault(bytes);
    if (!fault.empty()) raiseSoundError(path, fault);
    return bytes;
}

} // namespace zarvok
