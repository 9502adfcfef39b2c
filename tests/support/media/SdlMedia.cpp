// The headless backend's text, pictures and wave check in the desktop's test build: SDL's.
#include "backends/headless/Headless.h"
#include "backends/sdl/SdlPictures.h"
#include "backends/sdl/SdlText.h"
#include "backends/sdl/SdlWave.h"

namespace zarvok {

HeadlessMedia headlessMedia() {
    // The font set-up is slow; every headless platform of a test run shares one renderer.
    static SdlTextRenderer text;
    static SdlPictureLoader pictures;
    return HeadlessMedia{text, pictures, checkWaveFile};
}

} // namespace zarvok
