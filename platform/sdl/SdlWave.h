#pragma once
#include <string>

namespace zarvok {

// Checks that a file is a wave file SDL can play; throws EFileError with a clear message when
// it is missing, unreadable, empty, truncated or not a wave file.
void checkWaveFile(const std::string& path);

} // namespace zarvok
