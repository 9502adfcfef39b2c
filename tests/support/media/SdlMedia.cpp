// The headless backend's text and pictures in the desktop's test build: SDL's.
#include "backends/headless/Headless.h"
#include "backends/sdl/SdlPictures.h"
#include "backends/sdl/SdlText.h"

namespace zarvok {

DrawingServices headlessMedia() {
    // The font set-up is slow; every headless platform of a test run shares one renderer.
    static SdlTextRenderer text;
    static SdlPictureLoader pictures;
    return DrawingServices{text, pictures};
}

} // namespace zarvok
