#pragma once
#include "backends/win32/WinApi.h"
#include "core/services/Services.h"

#include <map>
#include <string>
#include <utility>

namespace zarvok {

// Text with GDI at 96 pixels per inch, in the face the panel was laid out for: "MS Sans Serif",
// which Windows maps to its TrueType Microsoft Sans Serif, or else a sans-serif that every
// Windows has. Glyphs are drawn white on black into a DIB section and read back as coverage.
class GdiTextRenderer final : public TextRenderer {
  public:
    GdiTextRenderer();
    ~GdiTextRenderer() override;
    GdiTextRenderer(const GdiTextRenderer&) = delete;
    GdiTextRenderer& operator=(const GdiTextRenderer&) = delete;

    TextMask render(std::string_view text, int pointSize, bool bold) override;
    // The face the renderer found.
    const std::wstring& faceName() const { return face_; }

  private:
    HFONT font(int pointSize, bool bold);
    void ensureSurface(int width, int height);

    HDC dc_ = nullptr;
    HBITMAP surface_ = nullptr;
    HGDIOBJ originalBitmap_ = nullptr;
    HGDIOBJ originalFont_ = nullptr;
    std::uint32_t* surfacePixels_ = nullptr;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    std::wstring face_;
    std::map<std::pair<int, bool>, HFONT> fonts_;
};

} // namespace zarvok
