#pragma once
#include "core/services/Services.h"

namespace zarvok {

// The .bmp pictures, decoded by the browser's own decoder while the page loaded (its decoders
// answer only later, and the game loads its pictures at start-up).
class WebPictureLoader final : public PictureLoader {
  public:
    Picture load(const std::string& path) override;
};

} // namespace zarvok
