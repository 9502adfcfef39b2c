#pragma once
// The services a backend gives the game. The game sees only these interfaces; every backend
// implements them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zarvok {

// One line of text rendered as coverage (0 = background, 255 = full glyph colour).
struct TextMask {
    int width = 0;
    int height = 0;                     // the font's line height: the text cell is width x height
    std::vector<std::uint8_t> coverage; // width * height, row-major
};

class TextRenderer {
  public:
    virtual ~TextRenderer() = default;
    // Renders text at a point size (96 pixels per inch), regular or bold.
    virtual TextMask render(std::string_view text, int pointSize, bool bold) = 0;
};

// A decoded picture: pixels as 0x00RRGGBB, row-major.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

class PictureLoader {
  public:
    virtual ~PictureLoader() = default;
    // Loads a .bmp file; throws EFileError with a clear message when it cannot.
    virtual Picture load(const std::string& path) = 0;
};

// A loaded sound, owned by whoever loaded it.
class Sound {
  public:
    virtual ~Sound() = default;
};

class SoundDevice {
  public:
    virtual ~SoundDevice() = default;
    // Loads a .wav file; throws EFileError with a clear message when it cannot.
    virtual std::unique_ptr<Sound> load(const std::string& path) = 0;
    // Starts a sound from its beginning and returns at once.
    virtual void play(Sound& sound) = 0;
    // Stops whatever plays.
    virtual void stop() = 0;
    // Told whether a game runs: while it does, the device is kept ready so that a sound starts
    // at once. A device that is always ready ignores it.
    virtual void stayAwake(bool /*inPlay*/) {}
};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual TimeOfDay localTimeOfDay() = 0;
    // A value that changes with the time, for seeding the random generator.
    virtual std::uint64_t seedFromClock() = 0;
    // The 64-bit counter sample that calibrates the pacing delay.
    virtual std::int64_t pacingCounterSample() = 0;
};

// The game's one source of uniform reals in [0, 1).
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
    virtual void reseed(std::uint64_t seed) = 0;
};

// Reads the files the game takes its levels from, whole. Reading through a service lets a replay
// carry what the game read.
class FileSource {
  public:
    virtual ~FileSource() = default;
    // The file's bytes; raises EInOutError (with the errno's message) when it cannot be read.
    virtual std::vector<std::uint8_t> read(const std::string& path) = 0;
};

// Where a pacing delay's draw goes: the window shows the picture, paced to one display frame.
class FramePresenter {
  public:
    virtual ~FramePresenter() = default;
    virtual void presentPacedFrame() = 0;
};

// Shows an error message: in a box and on stderr in the real window, recorded in tests.
class ErrorReporter {
  public:
    virtual ~ErrorReporter() = default;
    virtual void showError(const std::string& message) = 0;
    // An error met with a file, named as the game named it: by default its message alone.
    virtual void showFileError(const std::string& message, const std::string& /*file*/) {
        showError(message);
    }
};

// The caption colour of an active window (0x00RRGGBB) where the system gives none: a blue that
// reads well on black.
inline constexpr std::uint32_t DefaultActiveCaptionColor = 0x5090F0;

// What a backend draws a form's picture with: its text and pictures, and the colour the system
// gives active captions (the panels' titles take it; Windows gives its own).
struct DrawingServices {
    TextRenderer& text;
    PictureLoader& pictures;
    std::uint32_t activeCaptionColor = DefaultActiveCaptionColor;
};

// Everything a backend makes for the game: what it draws with, its sound, clock, random source
// and files. A session hands them to the game with the form's loop (PlatformServices).
struct BackendServices : DrawingServices {
    SoundDevice& sound;
    Clock& clock;
    RandomSource& random;
    FileSource& files;
};

// Everything the form needs: the backend's services, and the form's loop, which presents the
// pacing delay's frames and reports the errors the game goes on from.
struct PlatformServices : BackendServices {
    FramePresenter& presenter;
    ErrorReporter& errors;
};

} // namespace zarvok
