#include "backends/web/WebSound.h"

#include "backends/web/PageBridge.h"
#include "backends/web/WebFiles.h"
#include "core/files/FileError.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zarvok {

namespace {

// A checked wave file; the page decoded its samples while it loaded and keeps them under its
// path.
class WebSound final : public Sound {
  public:
    explicit WebSound(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

constexpr std::size_t RiffHeaderBytes = 12;

std::uint32_t littleEndian32(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

bool startsWith(const std::uint8_t* bytes, const char* tag) {
    return std::equal(tag, tag + 4, bytes);
}

// Throws EFileError when the file is missing, unreadable, empty, not a wave file, or shorter than
// its header says (a wave file cut short is an error, not a shorter sound).
void checkWaveFile(const std::string& path) {
    const FileStart start = readFileStart(path, RiffHeaderBytes);
    if (!start.failure.empty()) raiseSoundError(path, start.failure);
    if (start.size == 0) raiseSoundError(path, "the file is empty");
    const std::uint8_t* header = start.bytes.data();
    if (start.bytes.size() < RiffHeaderBytes || !startsWith(header, "RIFF") ||
        !startsWith(header + 8, "WAVE"))
        raiseSoundError(path, "it is not a wave file");
    if (std::uint64_t(littleEndian32(header + 4)) + 8 > start.size)
        raiseSoundError(path, "the file is cut short");
}

} // namespace

std::unique_ptr<Sound> WebSoundDevice::load(const std::string& path) {
    checkWaveFile(path);
    return std::make_unique<WebSound>(path);
}

void WebSoundDevice::play(Sound& sound) {
    if (const auto* webSound = dynamic_cast<WebSound*>(&sound))
        zarvok_play_sound(webSound->path().c_str());
}

void WebSoundDevice::stop() {
    zarvok_stop_sound();
}

} // namespace zarvok
