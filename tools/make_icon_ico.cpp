// Writes the program's icon for Windows as a .ico file: the player's tank facing up in the sizes
// Explorer, the Start menu and the taskbar ask for, opaque. The small pictures are 32-bit pixels
// with an empty mask; the 256 by 256 one is a PNG file inside the icon, as Windows' own are.
#include "tools/PngFile.h"
#include "tools/TankArt.h"
#include "tools/ToolMain.h"

#include <array>

namespace {

using zarvok::tools::appendLe16;
using zarvok::tools::appendLe32;
using zarvok::tools::Bytes;
using zarvok::tools::Image;

constexpr std::array IconSizes = {16, 24, 32, 48, 64, 256};
// From this size on the picture is stored as PNG; a directory entry writes its size as 0.
constexpr int PngSize = 256;
// From this size on the edges are smoothed; the small ones keep the crisp pixels of the window
// icon (the 32 by 32 picture is the window's own).
constexpr int SmoothFrom = 48;
constexpr int SmoothSamples = 4;

constexpr std::uint32_t DirectorySize = 6;
constexpr std::uint32_t EntrySize = 16;
constexpr std::uint32_t InfoHeaderSize = 40;

// A picture as .ico keeps it below PngSize: its pixels bottom row first (B, G, R, A), then the
// transparency mask of one bit per pixel, rows padded to four bytes, all clear.
Bytes bmpImage(const Image& icon) {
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

Bytes pngImage(const Image& icon) {
    zarvok::tools::RgbaImage rgba{icon.width(), icon.height(), {}};
    rgba.rgba.reserve(std::size_t(icon.width() * icon.height() * 4));
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const zarvok::tools::Rgb& pixel = icon.at(x, y);
            rgba.rgba.insert(rgba.rgba.end(), {pixel.r, pixel.g, pixel.b, 0xFF});
        }
    }
    return zarvok::tools::encodePngRgba(rgba);
}

Bytes iconImage(int size) {
    const Image icon =
        zarvok::tools::drawTank(zarvok::tools::TankKind::Player, zarvok::tools::Facing::Up, size,
                                size >= SmoothFrom ? SmoothSamples : 1);
    return size >= PngSize ? pngImage(icon) : bmpImage(icon);
}

// The directory (one entry a picture, smallest first), then the pictures in its order.
Bytes iconFile() {
    Bytes file;
    appendLe16(file, 0);
    appendLe16(file, 1); // an icon
    appendLe16(file, std::uint16_t(IconSizes.size()));
    Bytes images;
    std::uint32_t offset = DirectorySize + EntrySize * std::uint32_t(IconSizes.size());
    for (const int size : IconSizes) {
        const Bytes image = iconImage(size);
        const auto side = std::uint8_t(size >= PngSize ? 0 : size); // 0 stands for 256
        file.insert(file.end(), {side, side, 0, 0});                // no palette, reserved
        appendLe16(file, 1);
        appendLe16(file, 32);
        appendLe32(file, std::uint32_t(image.size()));
        appendLe32(file, offset);
        offset += std::uint32_t(image.size());
        images.insert(images.end(), image.begin(), image.end());
    }
    file.insert(file.end(), images.begin(), images.end());
    return file;
}

} // namespace

int main(int argc, char** argv) {
    return zarvok::tools::runTool(argc, argv, 1, "ICO_FILE", [](char** args) {
        zarvok::tools::writeFile(args[0], iconFile());
    });
}
