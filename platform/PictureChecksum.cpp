#include "platform/PictureChecksum.h"

#include <algorithm>

namespace zarvok {

namespace {

class Fnv1a {
  public:
    // A pixel or a number is one step of the hash, not four: the checksum runs after every
    // handler while a game is recorded.
    void add(std::uint32_t value) {
        hash_ ^= value;
        hash_ *= Prime;
    }
    void add(const std::string& text) {
        add(std::uint32_t(text.size()));
        for (char c : text) addByte(std::uint8_t(c));
    }
    std::uint64_t value() const { return hash_; }

  private:
    static constexpr std::uint64_t Prime = 0x100000001b3ull;
    void addByte(std::uint8_t byte) {
        hash_ ^= byte;
        hash_ *= Prime;
    }
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

bool inside(const PixelArea& area, int x, int y) {
    return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

} // namespace

std::uint64_t pictureChecksum(const TForm& form) {
    const TCanvas& canvas = form.Canvas;
    const PixelArea& area = form.ComparedPixels;
    Fnv1a hash;
    const std::vector<std::uint32_t>& pixels = canvas.pixelData();
    for (int y = std::max(0, area.top); y < std::min(area.bottom, canvas.Height()); ++y) {
        for (int x = std::max(0, area.left); x < std::min(area.right, canvas.Width()); ++x) {
            if (inside(form.UncomparedPixels, x, y)) continue;
            hash.add(pixels[std::size_t(y) * std::size_t(canvas.Width()) + std::size_t(x)]);
        }
    }
    for (const WrittenText& written : canvas.writtenTexts()) {
        hash.add(std::uint32_t(written.x));
        hash.add(std::uint32_t(written.y));
        hash.add(written.text);
    }
    return hash.value();
}

} // namespace zarvok
