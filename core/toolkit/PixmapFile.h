#pragma once
// The picture as a binary PPM file (P6): a plain format any image viewer and a test can read.
#include "core/toolkit/Canvas.h"

#include <string>

namespace zarvok {

// Writes the canvas's pixels to path; false when the file cannot be written.
bool writePixmap(const TCanvas& canvas, const std::string& path);

} // namespace zarvok
