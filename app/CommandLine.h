#pragma once
// The program's command line: what to do, where to play, how the window opens.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zarvok {

// Largest --scale the window accepts.
inline constexpr int MaxWindowScale = 8;
// Exit status for a wrong command line and for a folder or file that cannot be used.
inline constexpr int UsageErrorStatus = 2;

struct CommandLine {
    enum class Action { Play, Help, Version, Check, Edit, Share, ShareRun, UsageError };
    Action action = Action::Play;
    std::optional<std::string> folder;    // Play: the folder to play in
    std::optional<std::string> checkFile; // Check: the levels file named, if any
    std::string editFile;                 // Edit: the levels file named, if any
    std::string shareFile; // Share: the levels file whose code is printed; ShareRun: the replay
    std::int32_t shareLevel = 1; // Share: its level, or AllLevels (levels/LevelsShareCode.h)
    std::optional<std::string> openCode; // Play: the code or link whose levels are played
    bool fullscreen = false;
    int scale = 0;                         // 0: the window chooses its own size
    std::optional<std::string> recordFile; // Play: record the game into this replay file
    std::optional<std::string> replayFile; // Play: play this replay back instead of a game
    bool verify = false;                   // with replayFile: check it without a window
    std::string error;                     // UsageError: what was wrong
};

// Reads the arguments after the program's name. Never throws.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

std::string usageText();
std::string versionText();

// A path as the user meant it: relative paths are taken from startFolder (where the launcher
// was started, before it changed folder) when one is given.
std::string fromStartFolder(const std::string& path, const std::string& startFolder);

// The command line with its replay files and the file to edit taken from startFolder (or the
// current folder when it is empty), before the program changes into the folder it plays in. The
// file to edit by default is the levels file of the folder the game plays in.
CommandLine withFilesFromStartFolder(CommandLine command, const std::string& startFolder);

// The levels file --edit edits: the one named, else the levels file of the folder the game plays
// in.
std::string levelsFileToEdit(const CommandLine& command);

// Does what the command line asks before any window opens: prints help, the version, a usage
// error, a levels-file check or a level code, refuses a level code to open that is damaged, or
// changes into the folder to play in. Returns the exit status when the program is finished,
// nothing when the game is to be played or what is asked needs the tanks' pictures
// (runWithoutWindow, app/SharedRuns.h).
std::optional<int> runCommandLine(const CommandLine& command, const std::string& startFolder,
                                  std::ostream& out, std::ostream& err);

} // namespace zarvok
