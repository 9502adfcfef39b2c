// The levels check of a file the player drops onto the page or picks: the desktop's
// `zarvok --check`, its report shown beside the picture.
#include "backends/web/PageBridge.h"
#include "levels/LevelsFileCheck.h"

#include <emscripten.h>

#include <exception>
#include <string>

extern "C" EMSCRIPTEN_KEEPALIVE void zarvok_check_levels_file(const char* shownName,
                                                              const char* path) {
    zarvok::LevelsCheckReport report;
    try {
        report = zarvok::checkLevelsFile(shownName, path);
    } catch (const std::exception& error) {
        // The page calls this from a browser event: nothing may leave it.
        report.problem += std::string(shownName) + ": " + error.what() + '\n';
        report.status = zarvok::CheckUnreadable;
    }
    zarvok_show_levels_check(shownName, report.status, report.messages.c_str(),
                             report.problem.c_str());
}
