// The levels check of a file the player drops onto the page or picks: the desktop's
// `zarvok --check`, its report shown beside the picture.
#include "backends/web/PageBridge.h"
#include "levels/LevelsFileCheck.h"

#include <emscripten.h>

#include <exception>
#include <sstream>

extern "C" EMSCRIPTEN_KEEPALIVE void zarvok_check_levels_file(const char* shownName,
                                                              const char* path) {
    std::ostringstream out;
    std::ostringstream err;
    int status = zarvok::CheckUnreadable;
    try {
        status = zarvok::checkLevelsFile(shownName, path, out, err);
    } catch (const std::exception& error) {
        // The page calls this from a browser event: nothing may leave it.
        err << shownName << ": " << error.what() << '\n';
        status = zarvok::CheckUnreadable;
    }
    zarvok_show_levels_check(shownName, status, out.str().c_str(), err.str().c_str());
}
