#pragma once
// Saving the levels file the editor edits: written whole (a temporary file renamed over the old
// one), the file as the editing session found it kept beside it as FILE.bak, which later saves of
// the session leave alone. Where the file's folder cannot be written (an installed game), the
// file goes into the player's own folder instead, with copies of the game's pictures and sounds,
// so that the game plays there.
#include "levels/LevelsDocument.h"

#include <string>
#include <utility>

namespace zarvok {

// What a save did, in the words the editor shows.
struct SaveOutcome {
    bool saved = false;
    std::string message;
};

// One editing session's saves: where they go, and which file this session has saved already.
struct LevelsSaveTarget {
    LevelsSaveTarget() = default;
    LevelsSaveTarget(std::string file, std::string playersFolder, std::string mediaFolder)
        : path(std::move(file)), userFolder(std::move(playersFolder)),
          gameFolder(std::move(mediaFolder)) {}

    std::string path;       // the file being edited; after a save elsewhere, that file
    std::string userFolder; // the player's own folder (UserFolder.h); empty: none
    std::string gameFolder; // where the game's pictures and sounds are
    // The file this session has saved (empty: none yet), and whether its .bak holds that file as
    // it was before the session's first save to it: later saves there leave the .bak alone.
    std::string savedOnce;
    bool originalKept = false;
};

SaveOutcome saveLevels(const LevelsDocument& document, LevelsSaveTarget& target);

} // namespace zarvok
