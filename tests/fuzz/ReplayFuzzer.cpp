// A libFuzzer target for the replay file. The input bytes are read as a replay; one that reads
// is written again and read back, and must come back equal: what the game writes, it can play.
#include "core/replay/Replay.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zarvok::Replay replay;
    try {
        replay = zarvok::readReplay(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const zarvok::ReplayError&) {
        return 0; // refused with a message: what a damaged file should get
    }
    const std::string text = zarvok::replayText(replay);
    if (!(zarvok::readReplay(std::string_view(text)) == replay)) {
        std::fprintf(stderr, "the replay read back differs from the one written:\n%s\n",
                     text.c_str());
        std::abort();
    }
    return 0;
}
