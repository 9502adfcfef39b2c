#pragma once
#include "core/toolkit/Canvas.h"
#include "core/toolkit/PixelArea.h"

#include <cstdint>
#include <vector>

namespace zarvok {

// A copy of the picture as the window shows it, so a window is sent only the pixels that really
// changed: the canvas reports every area drawn on, but a tank drawn again where it stood, or a
// panel text written again unchanged, changes nothing on the screen.
class ShownPicture {
  public:
    // The canvas's changed areas, each shrunk to the box around its pixels that differ from what
    // is shown; areas with no difference are left out. The copy takes the new pixels.
    std::vector<PixelArea> changes(const TCanvas& canvas);
    // The window shows the whole canvas now (after an expose, a resize or the first paint).
    void showWhole(const TCanvas& canvas);

  private:
    // The box around the differing pixels of one area (empty when none differ); copies them.
    PixelArea takeDifferences(const TCanvas& canvas, const PixelArea& area);

    int width_ = 0;
    std::vector<std::uint32_t> pixels_;
};

} // namespace zarvok
