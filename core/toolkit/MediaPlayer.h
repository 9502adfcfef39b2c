#pragma once
#include "core/services/Services.h"

#include <memory>
#include <string>

namespace zarvok {

// Plays one wave file at a time: Open loads FileName (closing, and so stopping, the previous
// sound); Play starts the open sound from its beginning and returns at once.
class TMediaPlayer {
  public:
    explicit TMediaPlayer(SoundDevice& device) : device_(device) {}

    std::string FileName;

    void Open();
    void Play();
    bool IsOpen() const { return sound_ != nullptr; }

  private:
    SoundDevice& device_;
    std::unique_ptr<Sound> sound_;
};

// A file name as written with backslashes ("dir\BOMB.WAV") in this platform's form.
std::string nativePath(const std::string& fileName);

} // namespace zarvok
