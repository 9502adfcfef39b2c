// The headless backend's text, pictures and wave check in the Windows test build: GDI's, and the
// core's wave reader.
#include "platform/WaveFile.h"
#include "platform/headless/Headless.h"
#include "platform/win32/GdiPictures.h"
#include "platform/win32/GdiText.h"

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
