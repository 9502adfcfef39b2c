// Writes the page's copy of the game's controls, the ES module controls.js, to the path given as
// argument.
#include "tools/ByteFile.h"
#include "tools/PageControls.h"
#include "tools/ToolMain.h"

#include <string>

int main(int argc, char** argv) {
    return zarvok::tools::runTool(argc, argv, 1, "CONTROLS_JS", [](char** args) {
        const std::string module = zarvok::tools::pageControlsModule();
        zarvok::tools::writeFile(args[0], zarvok::tools::Bytes(module.begin(), module.end()));
    });
}
