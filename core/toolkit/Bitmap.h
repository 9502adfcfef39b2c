#pragma once
#include "core/services/Services.h"

#include <string>

namespace zarvok {

// A picture loaded from a .bmp file; created empty (0 by 0, draws nothing).
class TBitmap {
  public:
    void LoadFromFile(const std::string& fileName, PictureLoader& loader) {
        picture_ = loader.load(fileName);
    }
    int Width() const { return picture_.width; }
    int Height() const { return picture_.height; }
    const Picture& picture() const { return picture_; }

  private:
    Picture picture_;
};

} // namespace zarvok
