// The page copies only what changed in the picture: the changed area between two pictures, and
// the copy of it in the canvas's format. Built with Emscripten and run under node.
#include "platform/web/FrameDiff.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using zarvok::ChangedArea;

int failures = 0;

void expect(bool condition, const std::string& what) {
    if (condition) return;
    ++failures;
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
}

std::string describe(const ChangedArea& area) {
    return std::to_string(area.x) + "," + std::to_string(area.y) + " " +
           std::to_string(area.width) + "x" + std::to_string(area.height);
}

constexpr int Width = 7;
constexpr int Height = 5;

struct ChangeCase {
    const char* name;
    std::vector<std::pair<int, int>> changedPixels; // (x, y)
    ChangedArea expected;
};

void changedAreaHoldsEveryChangedPixelAndNoMore() {
    const ChangeCase cases[] = {
        {"nothing changed", {}, {0, 0, 0, 0}},
        {"one pixel", {{3, 2}}, {3, 2, 1, 1}},
        {"the corners", {{0, 0}, {6, 4}}, {0, 0, 7, 5}},
        {"a diagonal pair", {{5, 1}, {2, 3}}, {2, 1, 4, 3}},
        {"the last column only", {{6, 0}, {6, 3}}, {6, 0, 1, 4}},
        {"the first row only", {{1, 0}, {4, 0}}, {1, 0, 4, 1}},
    };
    for (const ChangeCase& change : cases) {
        const std::vector<std::uint32_t> shown(Width * Height, 0x101010);
        std::vector<std::uint32_t> current = shown;
        for (auto [x, y] : change.changedPixels) current[std::size_t(y * Width + x)] = 0x808000;
        const ChangedArea area = zarvok::changedArea(shown, current, Width, Height);
        expect(describe(area) == describe(change.expected) &&
                   area.empty() == change.expected.empty(),
               std::string(change.name) + ": " + describe(area) + ", expected " +
                   describe(change.expected));
    }
}

void nothingShownYetMeansTheWholePicture() {
    const std::vector<std::uint32_t> current(Width * Height, 0);
    const ChangedArea area = zarvok::changedArea({}, current, Width, Height);
    expect(describe(area) == "0,0 7x5", "first present: " + describe(area));
}

void theAreaIsCopiedAsOpaqueRgbaAndIntoTheShownPicture() {
    std::vector<std::uint32_t> current(Width * Height, 0);
    current[1 * Width + 2] = 0x00FF8001;
    current[2 * Width + 3] = 0x00123456;
    const ChangedArea area{2, 1, 2, 2};
    std::vector<std::uint8_t> rgba(Width * Height * 4, 0x55);
    zarvok::copyAsRgba(current, Width, area, rgba);
    auto pixelAt = [&rgba](int x, int y) {
        const std::size_t at = std::size_t(y * Width + x) * 4;
        return std::vector<std::uint8_t>(rgba.begin() + std::ptrdiff_t(at),
                                         rgba.begin() + std::ptrdiff_t(at + 4));
    };
    using Bytes = std::vector<std::uint8_t>;
    expect(pixelAt(2, 1) == Bytes{0xFF, 0x80, 0x01, 0xFF}, "RGBA of a changed pixel");
    expect(pixelAt(3, 2) == Bytes{0x12, 0x34, 0x56, 0xFF}, "RGBA of another changed pixel");
    expect(pixelAt(3, 1) == Bytes{0, 0, 0, 0xFF}, "RGBA of a black pixel of the area");
    expect(pixelAt(1, 1) == Bytes{0x55, 0x55, 0x55, 0x55} &&
               pixelAt(4, 2) == Bytes{0x55, 0x55, 0x55, 0x55} &&
               pixelAt(2, 3) == Bytes{0x55, 0x55, 0x55, 0x55},
           "the RGBA mirror outside the area is left alone");
    std::vector<std::uint32_t> shown(Width * Height, 0x777777);
    zarvok::copyArea(current, shown, Width, area);
    expect(shown[1 * Width + 2] == 0x00FF8001 && shown[2 * Width + 3] == 0x00123456,
           "the area reaches the shown picture");
    expect(shown[1 * Width + 1] == 0x777777 && shown[1 * Width + 4] == 0x777777 &&
               shown[0] == 0x777777 && shown[3 * Width + 2] == 0x777777,
           "nothing outside the area is copied");
}

} // namespace

int main() {
    changedAreaHoldsEveryChangedPixelAndNoMore();
    nothingShownYetMeansTheWholePicture();
    theAreaIsCopiedAsOpaqueRgbaAndIntoTheShownPicture();
    if (failures == 0) std::puts("FrameDiffTest: all passed");
    return failures == 0 ? 0 : 1;
}
