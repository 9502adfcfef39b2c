// Writes the eight 40 by 40 tank pictures of the game into the folder given as argument.
#include "tools/BmpFile.h"
#include "tools/TankArt.h"
#include "tools/ToolMain.h"

#include <array>
#include <filesystem>

namespace {

using zarvok::tools::Facing;
using zarvok::tools::TankKind;

constexpr int PictureSize = 40;

struct Picture {
    const char* fileName;
    TankKind kind;
    Facing facing;
};

constexpr std::array<Picture, 8> Pictures{{
    {"pk01.bmp", TankKind::Enemy, Facing::Up},
    {"pk02.bmp", TankKind::Enemy, Facing::Down},
    {"pk03.bmp", TankKind::Enemy, Facing::Left},
    {"pk04.bmp", TankKind::Enemy, Facing::Right},
    {"pp01.bmp", TankKind::Player, Facing::Up},
    {"pp02.bmp", TankKind::Player, Facing::Down},
    {"pp03.bmp", TankKind::Player, Facing::Left},
    {"pp04.bmp", TankKind::Player, Facing::Right},
}};

void writePictures(const std::filesystem::path& folder) {
    for (const Picture& p : Pictures) {
        zarvok::tools::writeBmp24(folder / p.fileName,
                                  zarvok::tools::drawTank(p.kind, p.facing, PictureSize));
    }
}

} // namespace

int main(int argc, char** argv) {
    return zarvok::tools::runTool(argc, argv, 1, "OUTPUT_FOLDER",
                                  [](char** args) { writePictures(args[0]); });
}
