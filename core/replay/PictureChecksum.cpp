#include "core/replay/PictureChecksum.h"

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
    // A run of pixels, in a loop of its own: the hash stays in a register.
    void add(const std::uint32_t* begin, const std::uint32_t* end) {
        std::uint64_t hash = hash_;
        for (; begin < end; ++begin) hash = (hash ^ *begin) * Prime;
        hash_ = hash;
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

// The pixels of a row from left to right (left < right), less those of the skipped area where the
// row crosses it: at most two runs, in the row's order.
void addRow(Fnv1a& hash, const std::uint32_t* row, int left, int right, int y,
            const PixelArea& skipped) {
    if (y < skipped.top || y >= skipped.bottom || skipped.left >= skipped.right) {
        hash.add(row + left, row + right);
        return;
    }
    hash.add(row + left, row + std::clamp(skipped.left, left, right));
    hash.add(row + std::clamp(skipped.right, left, right), row + right);
}

} // namespace

std::uint64_t pictureChecksum(const TForm& form, const ComparedArea& compared) {
    const TCanvas& canvas = form.Canvas;
    const PixelArea& area = compared.pixels;
    Fnv1a hash;
    const std::vector<std::uint32_t>& pixels = canvas.pixelData();
    const int left = std::max(0, area.left);
    const int right = std::min(area.right, canvas.Width());
    const int bottom = std::min(area.bottom, canvas.Height());
    for (int y = std::max(0, area.top); left < right && y < bottom; ++y)
        addRow(hash, pixels.data() + std::size_t(y) * std::size_t(canvas.Width()), left, right, y,
               compared.skipped);
    for (const WrittenText& written : canvas.writtenTexts()) {
        hash.add(std::uint32_t(written.x));
        hash.add(std::uint32_t(written.y));
        hash.add(written.text);
    }
    return hash.value();
}

const ComparedArea& comparedAreaOf(const TForm& form, int replayVersion) {
    return replayVersion == 1 ? form.ComparedInVersion1 : form.Compared;
}

} // namespace zarvok
