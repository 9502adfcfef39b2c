// The headless backend's text and pictures in the Windows test build: GDI's.
#include "backends/headless/Headless.h"
#include "backends/win32/GdiPictures.h"
#include "backends/win32/GdiText.h"

namespace zarvok {

DrawingServices headlessMedia() {
    // The font set-up is slow; every headless platform of a test run shares one renderer.
    static GdiTextRenderer text;
    static GdiPictureLoader pictures;
    return DrawingServices{text, pictures};
}

} // namespace zarvok
