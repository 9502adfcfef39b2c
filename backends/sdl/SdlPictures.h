#pragma once
#include "core/services/Services.h"

namespace zarvok {

// .bmp files through SDL_LoadBMP.
class SdlPictureLoader final : public PictureLoader {
  public:
    Picture load(const std::string& path) override;
};

} // namespace zarvok
