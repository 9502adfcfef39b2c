#pragma once
#include "platform/Services.h"

#include <exception>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace zarvok {

// Text with SDL2_ttf in a sans-serif face that fontconfig finds. Fontconfig's look-up runs on a
// helper thread from construction, so it overlaps the window's start; the first text waits for
// it.
class SdlTextRenderer final : public TextRenderer {
  public:
    SdlTextRenderer();
    ~SdlTextRenderer() override;
    TextMask render(std::string_view text, int pointSize, bool bold) override;

  private:
    struct FontHandle;
    struct FontFiles {
        std::string regular;
        std::string bold;
    };
    FontHandle& font(int pointSize, bool bold);
    const FontFiles& fontFiles();

    std::future<FontFiles> lookUp_;
    FontFiles files_;
    std::exception_ptr lookUpFailure_;
    std::map<std::pair<int, bool>, std::unique_ptr<FontHandle>> fonts_;
};

} // namespace zarvok
