#pragma once
#include "core/toolkit/Form.h"

#include <cstdint>

namespace zarvok {

// The checksum a replay keeps of the form's picture after a handler: 64-bit FNV-1a, taking each
// pixel and number as one 32-bit step and each text byte by byte, over the pixels of area (less
// its skipped part) and over the texts written since the canvas last forgot them (their place and
// what they say), so that it is the same on every platform whatever font draws the texts.
std::uint64_t pictureChecksum(const TForm& form, const ComparedArea& area);

// The area a replay of the given format version compares: the form's own for the current
// version, the one version 1 compared for version 1.
const ComparedArea& comparedAreaOf(const TForm& form, int replayVersion);

} // namespace zarvok
