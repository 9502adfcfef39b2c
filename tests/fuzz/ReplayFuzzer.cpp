// A libFuzzer target for the replay file. The input bytes are read as a replay; one that reads
// is written again and read back, and must come back equal: what the game writes, it can play.
#include "core/replay/Replay.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    zarvok::Replay replay;
    try {
        replay = zarvok::readReplay(in);
    } catch (const zarvok::ReplayError&) {
        return 0; // refused with a message: what a damaged file should get
    }
    std::ostringstream out;
    zarvok::writeReplay(out, replay);
    std::istringstream again(out.str());
    if (!(zarvok::readReplay(again) == replay)) {
        std::fprintf(stderr, "the replay read back differs from the one written:\n%s\n",
                     out.str().c_str());
        std::abort();
    }
    return 0;
}
