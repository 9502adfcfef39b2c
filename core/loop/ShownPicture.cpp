/*
 * Keeps a copy of the pixels last handed out for the window and narrows the canvas's changed areas
 * against it. A box returned by changes is already in the copy, so the caller has to present it: a
 * second call would not report it again.
 */
#include "core/loop/ShownPicture.h"

#include <algorithm>

namespace zarvok {

std::vector<PixelArea> ShownPicture::changes(const TCanvas& canvas) {
    // Nothing is known to be shown yet: all the canvas's areas count as changed.
    if (pixels_.size() != canvas.pixelData().size() || width_ != canvas.Width()) {
        // The width is compared too, since 200x100 and 100x200 hold equally many pixels in
        // different rows.
        showWhole(canvas);
        return canvas.changedAreas();
    }
    std::vector<PixelArea> changed;
    for (const PixelArea& area : canvas.changedAreas()) {
        const PixelArea differing = takeDifferences(canvas, area);
        if (!differing.empty()) changed.push_back(differing);
    }
    return changed;
}

void ShownPicture::showWhole(const TCanvas& canvas) {
    width_ = canvas.Width();
    pixels_.assign(canvas.pixelData().begin(), canvas.pixelData().end());
}

PixelArea ShownPicture::takeDifferences(const TCanvas& canvas, const PixelArea& area) {
    // Starts inside out, so the first differing row sets every edge through min and max.
    PixelArea box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        const std::size_t row = std::size_t(y) * std::size_t(width_);
        const std::uint32_t* drawn = canvas.pixelData().data() + row;
        std::uint32_t* shown = pixels_.data() + row;
        // Most rows of a drawing are unchanged; comparing them whole is the fast path.
        if (std::equal(drawn + area.left, drawn + area.right, shown + area.left)) continue;
        // The row is known to differ, so both scans stop within the area: a difference only in
        // column 5 gives left 5, right 6.
        int left = area.left;
        while (drawn[left] == shown[left]) ++left;
        int right = area.right;
        while (drawn[right - 1] == shown[right - 1]) --right;
        std::copy(drawn + left, drawn + right, shown + left);
        box = {std::min(box.left, left), std::min(box.top, y), std::max(box.right, right), y + 1};
    }
    return box;
}

} // namespace zarvok
