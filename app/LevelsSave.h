#pragma once
// Saving the levels file the editor edits: written whole (a temporary file renamed over the old
// one), the old one kept beside it as FILE.bak. Where the file's folder cannot be written (an
// installed game), the file goes into the player's own folder instead, with copies of the game's
// pictures and sounds, so that the game plays there.
#include "state/LevelsDocument.h"

#include <string>

namespace zarvok {

// What a save did, in the words the editor shows.
struct SaveOutcome {
    bool saved = false;
    std::string message;
};

struct LevelsSaveTarget {
    std::string path;       // the file being edited; after a save elsewhere, that file
    std::string userFolder; // the player's own folder (UserFolder.h); empty: none
    std::string gameFolder; // where the game's pictures and sounds are
};

SaveOutcome saveLevels(const LevelsDocument& document, LevelsSaveTarget& target);

} // namespace zarvok
