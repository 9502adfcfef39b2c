#pragma once
// The game in a backend's window as the command line asks: played, recorded into a replay file,
// or a replay played back; and a replay checked without a window. Every backend's entry uses
// these, so that recording and replaying work alike everywhere.
#include "app/CommandLine.h"
#include "app/ReplayCheck.h"
#include "core/loop/FormLoop.h"
#include "core/replay/Replay.h"
#include "core/services/Services.h"
#include "editor/EditorForm.h"
#include "editor/LevelsSave.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace zarvok {

// A recorded game whose replay could not be written.
inline constexpr int ReplayNotSavedStatus = 1;

// Every session runs its forms in the loop's window on the backend's services; the loop keeps the
// services' sound device ready while a game runs, and presents and reports for the forms.

// Plays a game in the loop's window, recorded; returns its replay.
Replay playRecorded(FormLoop& loop, const BackendServices& services);

// Runs the game in the loop's window: the level editor when the command line asks for it, a
// replay when it names one, else a game, recorded when it asks, on the levels of the code it
// opens (--open) or of the folder's levels file. Returns the exit status.
int playInWindow(const CommandLine& command, FormLoop& loop, const BackendServices& services,
                 std::ostream& err);

// Runs the level editor on the levels file at path (a new one when there is none) in the loop's
// window until the author leaves; its play-tests run the game in the same loop and window.
// Returns the exit status: UsageErrorStatus when the file cannot be read.
int editInWindow(const std::string& path, FormLoop& loop, const BackendServices& services,
                 std::ostream& err);

// How the editor keeps its file: the name it shows, how a save is made, what is told after each
// of the editor's handlers (the page keeps the unsaved state for its leaving question), and the
// page's address its shared levels link to (empty: the bare code).
struct LevelsEditing {
    std::string fileName;
    DocumentSaver save;
    std::function<void(const LevelEditor&)> afterEachHandler;
    std::string pageAddress;
    // On a touch screen the panel's command rows say to tap them, not their keys.
    bool commandsByTap = false;
};

// The editor on the levels file at path: the file's document, or a new one when there is none
// (then counted unsaved). Empty when the file cannot be read; then problem is the line that says
// why, "zarvok: PATH: reason" and a line end.
std::optional<LevelEditor> openLevelsEditor(const std::string& path, std::string& problem);

// Runs the level editor in the loop's window until the author leaves or the program is asked to
// end; its play-tests run the game in the same loop and window.
void editLevels(LevelEditor& editor, const LevelsEditing& editing, FormLoop& loop,
                const BackendServices& services);

// Plays a replay without a window as fast as it can, printing one line per event with the
// checksum of the picture after it and the last line "replay: N events, picture CHECKSUM".
// Returns 0, ReplayDiffersStatus naming the first event that differs, or ReplayUnreadableStatus.
// The last picture is written (a binary PPM) to the file ZARVOK_SAVE_PICTURE names, when it is
// set: tests compare it with a window's.
int verifyReplayFile(const std::string& path, const DrawingServices& drawing, std::ostream& out,
                     std::ostream& err);

// Does what the command line asks that needs the tanks' pictures but no window: checks a replay
// (--replay FILE --verify), prints a challenge code (--share-run), or checks a challenge to open
// and says "Beat N seconds" on out (or why it is refused on err). Returns the exit status when
// the program is finished, nothing when the window is to open.
std::optional<int> runWithoutWindow(const CommandLine& command, const DrawingServices& drawing,
                                    std::ostream& out, std::ostream& err);

// Whether runWithoutWindow (app/SharedRuns.cpp) has something to do for the command line.
bool worksWithoutWindowFirst(const CommandLine& command);

} // namespace zarvok
