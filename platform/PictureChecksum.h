#pragma once
#include "platform/Form.h"

#include <cstdint>

namespace zarvok {

// The checksum a replay keeps of the form's picture after a handler: 64-bit FNV-1a, taking each
// pixel and number as one 32-bit step and each text byte by byte, over the pixels of the form's
// ComparedPixels (less its UncomparedPixels) and over the texts written
// since the canvas last forgot them (their place and what they say), so that it is the same on
// every platform whatever font draws the texts.
std::uint64_t pictureChecksum(const TForm& form);

} // namespace zarvok
