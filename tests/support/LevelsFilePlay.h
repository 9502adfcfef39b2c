#pragma once
// A levels file played as the fuzzer plays its inputs: the real TForm1 on the headless backend
// starts on "ZARVOK!.TXT" of the working directory, paints its opening, then shows every level the
// file holds (up to 12) and one beyond the count, and plays a short game on each with keys and
// clicks taken from the file's bytes. The game's invariants are checked after every handler.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zarvok::test {

// The first fault of the game, with what ran before it, or an empty string.
std::string playLevelsFileBytes(const std::uint8_t* data, std::size_t size);

} // namespace zarvok::test
