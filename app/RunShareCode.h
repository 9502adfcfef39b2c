#pragma once
// Challenge codes: a run of the game, the victory of one game on one level, as a share code
// (core/files/ShareCode.h) of kind R. The payload holds the level as a level code packs it and the
// run's steps: each handler, when it ran (as the time since the one before, or for a beat of the
// timer as how far it strayed from the pace), and what the game asked while it ran. Random
// numbers are not kept, only the seeds the game took from its clock: the game's own generator
// gives them again. Times of day are kept as how far they stray (at most a second) from the time
// the events give, so a run's seconds follow from its events. docs/SHARING.md has the format.
#include "core/replay/Replay.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zarvok {

// The format challenge codes are written in.
inline constexpr std::uint8_t RunShareVersion = 1;
// The most random numbers one entry of the payload stands for, and the longest text in it.
inline constexpr std::uint32_t MaxRandomRun = 4096;
inline constexpr std::uint32_t MaxRunText = 1000;
// The most random numbers a run draws (an hour's game draws some 30,000): a hostile code cannot
// make its reader hold more.
inline constexpr std::uint32_t MaxRunRandomNumbers = 1u << 18;

// A run as a challenge code carries it.
struct SharedRun {
    std::vector<std::uint8_t> levelPayload; // as a level code's payload
    Replay replay;                          // its steps, without pictures; its levels file's
                                            // readings hold levelsFile
    std::vector<std::uint8_t> levelsFile;   // the levels file the run read
};

struct RunPacking {
    std::vector<std::uint8_t> payload;
    std::string refusal; // why the run cannot be packed, when it is not empty
};
// Packs the run; levels file readings of run.replay must all hold run.levelsFile.
RunPacking packRun(const SharedRun& run);

// Unpacks a payload, with the levels file its level makes; nothing when it does not read whole.
std::optional<SharedRun> unpackRun(const std::vector<std::uint8_t>& payload);

} // namespace zarvok
