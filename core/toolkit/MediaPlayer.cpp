#include "core/toolkit/MediaPlayer.h"

#include <algorithm>
#include <filesystem>

namespace zarvok {

std::string nativePath(const std::string& fileName) {
    std::string path = fileName;
    // Windows keeps its backslashes; elsewhere they become slashes.
    std::replace(path.begin(), path.end(), '\\', char(std::filesystem::path::preferred_separator));
    return path;
}

void TMediaPlayer::Open() {
    // Opening closes the previous sound, which stops it, even when the new file fails to load.
    if (sound_) {
        device_.stop();
        sound_.reset();
    }
    sound_ = device_.load(nativePath(FileName));
}

void TMediaPlayer::Play() {
    if (sound_) device_.play(*sound_);
}

} // namespace zarvok
