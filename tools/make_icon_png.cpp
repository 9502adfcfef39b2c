// Writes the desktop icon, the player's tank facing up, as PNG files for the hicolor icon theme:
// DIR/<n>x<n>/apps/zarvok.png for each size in the comma-separated list.
#include "tools/PngFile.h"
#include "tools/TankArt.h"
#include "tools/ToolMain.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using zarvok::tools::Image;
using zarvok::tools::Rgb;
using zarvok::tools::RgbaImage;

// Each icon pixel is the mean of this many by this many pixels of a larger crisp drawing.
constexpr int Oversampling = 4;
constexpr const char* IconName = "zarvok.png";

// The design leaves black around the tank and uses no black inside it: a black sample is
// background.
bool isBackground(const Rgb& p) {
    return p == Rgb{};
}

struct Tally {
    int r = 0;
    int g = 0;
    int b = 0;
    int covered = 0;
};

// What the tank covers of the block of the large drawing behind icon pixel (x, y).
Tally tallyBlock(const Image& large, int x, int y) {
    Tally tally;
    for (int j = 0; j < Oversampling; ++j) {
        for (int i = 0; i < Oversampling; ++i) {
            const Rgb& p = large.at(x * Oversampling + i, y * Oversampling + j);
            if (isBackground(p)) continue;
            tally.r += p.r;
            tally.g += p.g;
            tally.b += p.b;
            ++tally.covered;
        }
    }
    return tally;
}

// The tank's colour where it covers the pixel, and how much of the pixel it covers as the alpha:
// smooth edges on any background, with no dark fringe from the black around the tank.
void appendPixel(RgbaImage& icon, const Tally& t) {
    constexpr int Samples = Oversampling * Oversampling;
    const auto mean = [&t](int total) {
        return std::uint8_t(t.covered == 0 ? 0 : (total + t.covered / 2) / t.covered);
    };
    const auto alpha = std::uint8_t((t.covered * 255 + Samples / 2) / Samples);
    icon.rgba.insert(icon.rgba.end(), {mean(t.r), mean(t.g), mean(t.b), alpha});
}

RgbaImage drawIcon(int size) {
    const Image large = zarvok::tools::drawTank(zarvok::tools::TankKind::Player,
                                                zarvok::tools::Facing::Up, size * Oversampling);
    RgbaImage icon{size, size, {}};
    icon.rgba.reserve(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) appendPixel(icon, tallyBlock(large, x, y));
    }
    return icon;
}

// "16,24,32" as sizes; throws on anything that is not a positive whole number.
std::vector<int> parseSizes(const std::string& list) {
    std::vector<int> sizes;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        std::size_t used = 0;
        const int size = item.empty() ? 0 : std::stoi(item, &used);
        if (used != item.size() || size <= 0) throw std::invalid_argument("bad size: " + item);
        sizes.push_back(size);
    }
    return sizes;
}

void writeIcons(const std::filesystem::path& themeDir, const std::string& sizeList) {
    for (const int size : parseSizes(sizeList)) {
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = themeDir / sizeName / "apps";
        std::filesystem::create_directories(dir);
        zarvok::tools::writePngRgba(dir / IconName, drawIcon(size));
    }
}

} // namespace

int main(int argc, char** argv) {
    return zarvok::tools::runTool(argc, argv, 2, "ICON_THEME_DIR SIZE[,SIZE...]",
                                  [](char** args) { writeIcons(args[0], args[1]); });
}
