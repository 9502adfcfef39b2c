/*
 * Writes a canvas as a short text header followed by three bytes for each pixel, red first.
 */
#include "core/toolkit/PixmapFile.h"

#include <fstream>

namespace zarvok {

bool writePixmap(const TCanvas& canvas, const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << canvas.Width() << ' ' << canvas.Height() << "\n255\n";
    for (const std::uint32_t pixel : canvas.pixelData()) {
        // Shifts fix the byte order on any machine: 0x00FF8000 becomes FF 80 00.
        const char rgb[] = {char((pixel >> 16) & 0xFF), char((pixel >> 8) & 0xFF),
                            char(pixel & 0xFF)};
        file.write(rgb, sizeof rgb);
    }
    return bool(file);
}

} // namespace zarvok
