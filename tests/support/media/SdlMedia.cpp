// The headless backend's text, pictures and wave check in the desktop's test build: SDL's.
#include "platform/headless/Headless.h"
#include "platform/sdl/SdlPictures.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlWave.h"

namespace zarvok {

HeadlessMedia headlessMedia() {
    // The font set-up is slow; every headless platform of a test run shares one renderer.
    static SdlTextRenderer text;
    static SdlPictureLoader pictures;
    return HeadlessMedia{text, pictures, checkWaveFile};
}

} // namespace zarvok
