// The headless backend's text, pictures and wave check in the Windows test build: GDI's, and the
// core's wave reader.
#include "backends/common/WaveFile.h"
#include "backends/headless/Headless.h"
#include "backends/win32/GdiPictures.h"
#include "backends/win32/GdiText.h"

namespace zarvok {

namespace {
void checkWave(const std::string& path) {
    readWaveFile(path);
}
} // namespace

HeadlessMedia headlessMedia() {
    // The font set-up is slow; every headless platform of a test run shares one renderer.
    static GdiTextRenderer text;
    static GdiPictureLoader pictures;
    return HeadlessMedia{text, pictures, checkWave};
}

} // namespace zarvok
