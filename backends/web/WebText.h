#pragma once
#include "core/services/Services.h"

namespace zarvok {

// Text by the browser's own renderer in a sans-serif face (Liberation Sans where the system has
// it, as on the desktop).
class WebTextRenderer final : public TextRenderer {
  public:
    TextMask render(std::string_view text, int pointSize, bool bold) override;
};

} // namespace zarvok
