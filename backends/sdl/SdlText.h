#pragma once
#include "core/services/Services.h"

#include <exception>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace zarvok {

// Text with SDL2_ttf in a sans-serif face that fontconfig finds. Fontconfig's look-up, and the
// opening of the regular and bold faces with a first text drawn in each, run on a helper thread
// from construction, so they overlap the window's start; the first text waits for them. The
// helper is the only user of SDL2_ttf until then.
class SdlTextRenderer final : public TextRenderer {
  public:
    SdlTextRenderer();
    ~SdlTextRenderer() override;
    TextMask render(std::string_view text, int pointSize, bool bold) override;

    struct FontHandle; // an open SDL2_ttf font, closed with its handle

  private:
    struct FontFiles {
        std::string regular;
        std::string bold;
    };
    // What the helper thread found: the files, and a face of each ready to be given its size.
    struct LookUp {
        FontFiles files;
        std::unique_ptr<FontHandle> faces[2]; // [bold]
    };
    static LookUp lookUpFonts();
    FontHandle& font(int pointSize, bool bold);
    LookUp& lookedUp();

    std::future<LookUp> lookUp_;
    LookUp found_;
    std::exception_ptr lookUpFailure_;
    std::map<std::pair<int, bool>, std::unique_ptr<FontHandle>> fonts_;
};

} // namespace zarvok
