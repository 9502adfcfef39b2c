// Level codes given to the page, in its address (#level=CODE), its code field or a paste: the
// desktop's reader turns them into the levels file the page plays, or the refusal it shows.
#include "backends/web/PageBridge.h"
#include "levels/LevelsShareCode.h"

#include <emscripten.h>

#include <exception>
#include <string>

extern "C" EMSCRIPTEN_KEEPALIVE void zarvok_read_level_code(const char* text) {
    zarvok::LevelsCodeReading reading;
    try {
        reading = zarvok::readLevelsShareCode(text);
    } catch (const std::exception& error) {
        // The page calls this from a browser event: nothing may leave it.
        reading = {};
        reading.refusal = std::string("This code cannot be read: ") + error.what() + ".";
    }
    if (!reading.refusal.empty()) reading.file.clear();
    zarvok_level_code_read(reading.file.data(), reading.file.size(), reading.refusal.c_str());
}
