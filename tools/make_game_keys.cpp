// Rewrites the rows of the game's controls in the shared key table (tests/input/game-keys.txt,
// the path given as argument) from the game's controls; the rest of the table stays as it is.
#include "tools/ByteFile.h"
#include "tools/GameKeyRows.h"
#include "tools/ToolMain.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

std::string readText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) throw std::runtime_error(std::string("cannot read ") + path);
    return text.str();
}

} // namespace

int main(int argc, char** argv) {
    return zarvok::tools::runTool(argc, argv, 1, "GAME_KEYS_TXT", [](char** args) {
        const std::string table = readText(args[0]);
        const std::string rewritten = zarvok::tools::withGameControlRows(table);
        if (rewritten != table)
            zarvok::tools::writeFile(args[0],
                                     zarvok::tools::Bytes(rewritten.begin(), rewritten.end()));
    });
}
