// Writes the program's icon for Windows as a .ico file: the window icon's 32 by 32 picture (the
// player's tank facing up), opaque, as 32-bit pixels with an empty mask.
#include "tools/ByteFile.h"
#include "tools/TankArt.h"
#include "tools/ToolMain.h"

namespace {

using zarvok::tools::appendLe16;
using zarvok::tools::appendLe32;
using zarvok::tools::Bytes;
using zarvok::tools::Image;

constexpr int IconSize = 32;
constexpr std::uint32_t DirectorySize = 6;
constexpr std::uint32_t EntrySize = 16;
constexpr std::uint32_t InfoHeaderSize = 40;

// The icon's picture: its pixels bottom row first (B, G, R, A), then the transparency mask of
// one bit per pixel, rows padded to four bytes, all clear.
Bytes iconImage(const Image& icon) {
    Bytes image;
    appendLe32(image, InfoHeaderSize);
    appendLe32(image, std::uint32_t(icon.width()));
    appendLe32(image, std::uint32_t(2 * icon.height())); // the pixels and the mask
    appendLe16(image, 1);
    appendLe16(image, 32);
    for (int field = 0; field < 6; ++field) appendLe32(image, 0);
    for (int y = icon.height() - 1; y >= 0; --y) {
        for (int x = 0; x < icon.width(); ++x) {
            const zarvok::tools::Rgb& pixel = icon.at(x, y);
            image.insert(image.end(), {pixel.b, pixel.g, pixel.r, 0xFF});
        }
    }
    const std::size_t maskRowBytes = std::size_t((icon.width() + 31) / 32 * 4);
    image.resize(image.size() + maskRowBytes * std::size_t(icon.height()), 0);
    return image;
}

Bytes iconFile(const Image& icon) {
    const Bytes image = iconImage(icon);
    Bytes file;
    appendLe16(file, 0);
    appendLe16(file, 1); // an icon
    appendLe16(file, 1); // with one picture
    file.push_back(std::uint8_t(icon.width()));
    file.push_back(std::uint8_t(icon.height()));
    file.push_back(0); // no palette
    file.push_back(0);
    appendLe16(file, 1);
    appendLe16(file, 32);
    appendLe32(file, std::uint32_t(image.size()));
    appendLe32(file, DirectorySize + EntrySize);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

} // namespace

int main(int argc, char** argv) {
    return zarvok::tools::runTool(argc, argv, 1, "ICO_FILE", [](char** args) {
        const Image icon = zarvok::tools::drawTank(zarvok::tools::TankKind::Player,
                                                   zarvok::tools::Facing::Up, IconSize);
        zarvok::tools::writeFile(args[0], iconFile(icon));
    });
}
