// A libFuzzer target for the levels file. The input bytes become "ZARVOK!.TXT" in a folder that
// holds the real pictures and sounds and are played as LevelsFilePlay.h describes; a fault of the
// game aborts with its description. The same bytes as a levels document (the editor's) must
// write back unchanged and read as the game reads them.
#include "levels/LevelsDocument.h"
#include "support/GameFolder.h"
#include "support/LevelsFilePlay.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The folder with the game's pictures and sounds; the levels file is written anew per input.
zarvok::test::GameFolder* gameFolder = nullptr;

// What the document gets wrong about these bytes, or an empty string.
std::string documentFault(const std::vector<std::uint8_t>& bytes) {
    const zarvok::LevelsDocument document = zarvok::LevelsDocument::fromBytes(bytes);
    if (document.bytes() != bytes) return "the levels document does not write back its bytes";
    zarvok::LevelsFileLines game(bytes);
    for (int number = 1; number <= document.lineCount() + 1; ++number) {
        if (game.next().text != document.lineText(number))
            return "the levels document reads line " + std::to_string(number) + " otherwise";
    }
    return "";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    static zarvok::test::GameFolder folder(ZARVOK_GAME_DIR_PATH);
    gameFolder = &folder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gameFolder->write("ZARVOK!.TXT", std::string(reinterpret_cast<const char*>(data), size));
    // The game reads its files from the working directory; libFuzzer's own paths keep theirs.
    const zarvok::test::WorkingDirectory inGameFolder(gameFolder->path());
    std::string fault = documentFault(std::vector<std::uint8_t>(data, data + size));
    if (fault.empty()) fault = zarvok::test::playLevelsFileBytes(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
