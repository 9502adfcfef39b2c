// A libFuzzer target for level codes. The input is read two ways. As a code (or a link): one that
// is taken gives a levels file whose code gives that same file again, with the same count; one
// that is refused says why. As a levels file: its code, when it can be made, reads back as the
// file is to the game.
#include "levels/LevelsShareCode.h"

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
    const zarvok::LevelsCodeReading reading = zarvok::readLevelsShareCode(text);
    if (!reading.refusal.empty()) {
        if (!reading.file.empty()) fail("a refused code gave a file", text);
        return;
    }
    if (reading.refusal.empty() && reading.file.empty()) fail("a code gave no file", text);
    const zarvok::LevelsCodeMaking again =
        zarvok::makeLevelsShareCode(reading.file, zarvok::AllLevels);
    const zarvok::LevelsCodeReading back = zarvok::readLevelsShareCode(again.code);
    if (back.file != reading.file || back.levelCount != reading.levelCount)
        fail("a code's file, shared again, reads back otherwise", text);
}

void readAsFile(const std::vector<std::uint8_t>& file) {
    const zarvok::LevelsCodeMaking made = zarvok::makeLevelsShareCode(file, zarvok::AllLevels);
    if (made.code.empty()) return;
    const zarvok::LevelsCodeReading reading = zarvok::readLevelsShareCode(made.code);
    if (!reading.refusal.empty()) fail(reading.refusal.c_str(), made.code);
    if (!(zarvok::sharedLevelsOf(reading.file) == zarvok::sharedLevelsOf(file)))
        fail("a file's code reads back as other levels", made.code);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    readAsCode(std::string(bytes.begin(), bytes.end()));
    readAsFile(bytes);
    return 0;
}
