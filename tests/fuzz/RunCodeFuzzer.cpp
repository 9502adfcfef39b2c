// A libFuzzer target for challenge codes. The input is read two ways. As a code (or a link): one
// that is taken holds a run that ends in a victory; one that is refused says why. As a run's
// payload, past the code's check that random changes seldom get through: one that unpacks packs
// again into a payload that unpacks to the same run.
#include "app/Challenge.h"
#include "backends/headless/Headless.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s:\n%s\n", what, text.c_str());
    std::abort();
}

void readAsCode(const std::string& text) {
    const zarvok::ChallengeReading reading = zarvok::readChallenge(text, zarvok::headlessMedia());
    if (reading.status != 0 && reading.refusal.empty()) fail("a refusal without words", text);
    if (reading.status == 0 && reading.run.replay.steps.empty()) fail("a run of nothing", text);
}

void readAsPayload(const std::vector<std::uint8_t>& payload) {
    const std::optional<zarvok::SharedRun> run = zarvok::unpackRun(payload);
    if (!run) return;
    const zarvok::RunPacking again = zarvok::packRun(*run);
    if (!again.refusal.empty())
        return; // e.g. a time of day that strays, which reads but never packs
    const std::optional<zarvok::SharedRun> back = zarvok::unpackRun(again.payload);
    if (!back || back->replay != run->replay || back->levelsFile != run->levelsFile)
        fail("a run packed again reads back otherwise",
             std::string(payload.begin(), payload.end()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The tanks' pictures a run is checked with.
    if (chdir(ZARVOK_GAME_DIR_PATH) != 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    readAsCode(std::string(bytes.begin(), bytes.end()));
    readAsPayload(bytes);
    return 0;
}
