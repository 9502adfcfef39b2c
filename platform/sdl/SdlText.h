#pragma once
#include "platform/Services.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace zarvok {

// Text with SDL2_ttf in a sans-serif face that fontconfig finds.
class SdlTextRenderer final : public TextRenderer {
  public:
    SdlTextRenderer();
    ~SdlTextRenderer() override;
    TextMask render(std::string_view text, int pointSize, bool bold) override;

  private:
    struct FontHandle;
    FontHandle& font(int pointSize, bool bold);

    std::string regularPath_;
    std::string boldPath_;
    std::map<std::pair<int, bool>, std::unique_ptr<FontHandle>> fonts_;
};

} // namespace zarvok
