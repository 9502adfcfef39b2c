#pragma once
// A recorded game: every handler the form's loop ran, when, what the game asked its clock, its
// random source and its files for while it ran, the errors it reported, the pace it set its timer
// to, and a checksum of the picture after it; its reader and its writer. The file format is
// described in docs/REPLAY.md. Recording is in ReplayRecording.h, playing back in
// ReplayPlayback.h.
#include "core/services/Services.h"
#include "core/toolkit/FormEvent.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zarvok {

// The format version the game writes. It reads this one and version 1, whose checksums took
// another part of the picture and which kept no pace and sounds with their folders.
inline constexpr int ReplayVersion = 2;
inline constexpr int OldestReplayVersion = 1;

// A replay that cannot be read: what is wrong, with the line it is on.
class ReplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One answer a service gave the game, in the order the game asked.
struct ReplayReading {
    enum class Kind : std::uint8_t {
        Random,    // RandomSource::next: value
        Reseed,    // RandomSource::reseed: seed
        Seed,      // Clock::seedFromClock: seed
        TimeOfDay, // Clock::localTimeOfDay: time
        Counter,   // Clock::pacingCounterSample: counter
        File,      // FileSource::read: name, then error (an errno) or content
        Sound,     // SoundDevice::load that failed: name, then message (loads that worked are
                   // not recorded)
    };
    Kind kind = Kind::Random;
    double value = 0;
    std::uint64_t seed = 0;
    TimeOfDay time;
    std::int64_t counter = 0;
    std::string name;
    std::string message;
    int error = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> content;

    bool operator==(const ReplayReading& other) const;
};

// One handler the loop ran. event.kind is Create, Paint, Key, Click, FocusLost or Timer.
struct ReplayStep {
    FormEvent event;
    std::uint64_t atMs = 0; // since the recording started
    std::vector<ReplayReading> readings;
    std::vector<std::string> errors; // messages the game reported, in order
    // The pace the game set its timer to in this handler, when it changed it: the interval in ms
    // while the timer runs, 0 when it stopped (version 2 on).
    std::optional<int> pace;
    std::optional<std::uint64_t> picture;

    bool operator==(const ReplayStep&) const = default;
};

struct Replay {
    int version = ReplayVersion;
    std::vector<ReplayStep> steps;
    bool operator==(const Replay&) const = default;
};

// Hands out a replay's next bytes: puts at most size of them into buffer and returns how many,
// 0 at the end.
using ReplaySource = std::function<std::size_t(char* buffer, std::size_t size)>;

// Reads a replay from the bytes source hands out; raises ReplayError naming the line and what is
// wrong with it for a file that is truncated, of another version, damaged or beyond the limits
// below. Never asks source for more than MaxReplayBytes and one byte.
Replay readReplay(const ReplaySource& source);
// The same from a replay's text held in memory.
Replay readReplay(std::string_view text);
// The same from a file named in UTF-8; a file that cannot be opened raises ReplayError too.
Replay readReplayFile(const std::string& path);

// A replay's text, in the format readReplay reads; raises ReplayError for a replay that would not
// read back.
std::string replayText(const Replay& replay);
// Writes it to a file named in UTF-8, whole or not at all: into a temporary file in the same
// folder, renamed over the old one. Raises ReplayError saying why when it cannot.
void saveReplayFile(const std::string& path, const Replay& replay);

inline constexpr std::uint64_t MaxReplayBytes = 256ull << 20;
inline constexpr std::size_t MaxReplayFileContent = 16u << 20; // one file the game read
// Lines that make a step, a reading, an error, a picture or a file's data: a hostile file of
// tiny records would otherwise take many times its size in memory. Hours of play hold fewer.
inline constexpr std::size_t MaxReplayRecords = 4u << 20;

} // namespace zarvok
