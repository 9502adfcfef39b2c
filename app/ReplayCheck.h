#pragma once
// A replay played back without a window, as fast as it can, held to everything it recorded: the
// answers the game asks for, the errors it shows, the pace it sets, the beats no faster than that
// pace and the pictures it has. It also follows the games in it: where the last one started and
// whether it ended in a victory, after how many seconds. Works on strings and bytes alone, so
// that the page links it too.
#include "core/replay/Replay.h"
#include "core/services/Services.h"
#include "core/toolkit/Form.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zarvok {

// Exit statuses of a replay: its pictures differ from the recorded ones; it cannot be read.
inline constexpr int ReplayDiffersStatus = 1;
inline constexpr int ReplayUnreadableStatus = 2;

// The victory of the replay's last game.
struct ReplayVictory {
    std::size_t startStep = 0;   // the step whose handler started the game
    std::size_t victoryStep = 0; // the step whose handler ended it in a victory
    std::int32_t level = 0;      // the level it was played on
    std::int32_t seconds = 0;    // as the panel showed them at the victory
};

struct ReplayCheck {
    int status = 0;      // 0, or ReplayDiffersStatus
    std::string differs; // with ReplayDiffersStatus: "replay: event N (KIND at MS ms) differs: ..."
    std::uint64_t lastPicture = 0;
    // When the last game the replay started ended in a victory and no game started after it.
    std::optional<ReplayVictory> victory;
};

// What a step's handler is, as a check names it ("key 32", "timer").
std::string describeEvent(const FormEvent& event);
// A checksum as 16 hex digits.
std::string pictureHex(std::uint64_t picture);

// Called after each step that matched, with its number from 0 and the picture's checksum.
using CheckedStep = std::function<void(std::size_t step, const ReplayStep& played)>;
// Called with the game's form once every step matched.
using CheckedEnd = std::function<void(const TForm& form)>;

// Plays the replay on the drawing services (the tanks' pictures from the folder the game plays
// in) and checks it step by step; stops at the first step that differs.
ReplayCheck checkReplay(const Replay& replay, const DrawingServices& drawing,
                        const CheckedStep& eachStep = {}, const CheckedEnd& atEnd = {});

} // namespace zarvok
