#include "backends/web/WebText.h"

#include "backends/web/PageBridge.h"

#include <string>

namespace zarvok {

namespace {
// Points are 1/72 inch; the page has 96 pixels per inch, as the desktop's text does.
constexpr double PixelsPerPoint = 96.0 / 72.0;
} // namespace

TextMask WebTextRenderer::render(std::string_view text, int pointSize, bool bold) {
    const std::string line(text);
    TextMask mask;
    zarvok_render_text(line.c_str(), pointSize * PixelsPerPoint, bold ? 1 : 0, &mask.width,
                       &mask.height);
    mask.coverage.resize(std::size_t(mask.width) * std::size_t(mask.height));
    if (!mask.coverage.empty()) zarvok_copy_text_coverage(mask.coverage.data());
    return mask;
}

} // namespace zarvok
