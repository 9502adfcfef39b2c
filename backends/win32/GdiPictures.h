#pragma once
#include "core/services/Services.h"

namespace zarvok {

// .bmp files through LoadImage (LR_LOADFROMFILE) and GetDIBits.
class GdiPictureLoader final : public PictureLoader {
  public:
    Picture load(const std::string& path) override;
};

} // namespace zarvok
