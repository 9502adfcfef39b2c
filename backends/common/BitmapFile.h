#pragma once
// A check of a .bmp file's headers against its length, with the standard library only, for
// backends whose system decoder must never be handed a damaged file (Wine's LoadImage reads past
// the end of a truncated one).
#include <cstdint>
#include <string>
#include <vector>

namespace zarvok {

// Why these bytes are not a whole .bmp file, or an empty string: the file and info headers are
// there, the size and depth make sense, and the pixels the headers announce lie inside the file.
std::string bitmapFileFault(const std::vector<std::uint8_t>& bytes);

} // namespace zarvok
