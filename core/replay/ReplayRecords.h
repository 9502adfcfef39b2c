#pragma once
// What a replay can hold, which its reader and its writer refuse alike, and the words that name
// its records in the file and in messages. Only the replay's own files use them.
#include "core/replay/Replay.h"
#include "core/replay/ReplayText.h"

#include <string>
#include <string_view>

namespace zarvok::replay {

constexpr std::string_view Magic = "zarvok-replay";
constexpr int FirstVersionWithPace = 2;
constexpr int FirstVersionWithoutFolders = 2; // sounds kept by their replay names
constexpr std::string_view NoPaceInVersion1 = "a version 1 replay keeps no pace";

struct EventName {
    FormEvent::Kind kind;
    std::string_view name;
};
const EventName* eventNamed(std::string_view name);
const EventName* eventOfKind(FormEvent::Kind kind);

// What is wrong with an event, a pace or a reading a replay is to hold, or an empty string.
std::string eventProblem(const FormEvent& event);
std::string paceProblem(int pace);
std::string readingProblem(const ReplayReading& reading);

std::string_view readingName(ReplayReading::Kind kind);
ReplayReading readingOf(ReplayReading::Kind kind);
const Bytes& contentOf(const ReplayReading& reading);

// What the game asked for, and what a replay has, in a mismatch's words.
std::string describe(ReplayReading::Kind kind);
std::string describe(const ReplayReading& reading);

} // namespace zarvok::replay
