#pragma once
// Levels that travel as codes: `--share` prints a levels file's code (or the page's link to it),
// `--open` plays a code's levels from memory, and the editor's play-tests play the level being
// edited the same way.
#include "core/services/Services.h"
#include "levels/LevelsFileName.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace zarvok {

// The game's files with its levels file held in memory: the game reads the levels from it as
// from its own file, and everything else from the files it stands for. The player's folder is
// never written.
class LevelsInMemory final : public FileSource {
  public:
    LevelsInMemory(FileSource& real, std::vector<std::uint8_t> levels)
        : real_(real), levels_(std::move(levels)) {}
    std::vector<std::uint8_t> read(const std::string& path) override {
        return path == LevelsFileName ? levels_ : real_.read(path);
    }

  private:
    FileSource& real_;
    std::vector<std::uint8_t> levels_;
};

// The page's address this build knows (empty when none: codes are printed bare).
std::string pageAddress();

// What --share prints for a code: the link to the page when its address is known, else the code.
std::string shareLine(const std::string& code, const std::string& address);

// Prints the code of a level of the levels file at path (AllLevels: of the whole file), one line
// on out, and returns 0; or says why not on err ("zarvok: FILE: reason", FILE as shown) and
// returns UsageErrorStatus.
int printShareCode(const std::string& shown, const std::string& path, std::int32_t level,
                   const std::string& address, std::ostream& out, std::ostream& err);

} // namespace zarvok
