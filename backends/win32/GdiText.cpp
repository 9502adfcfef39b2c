/*
 * Renders a line of text into a coverage mask by drawing it with GDI in memory. The constructor
 * sets up one device context and picks the face; each render then selects a cached font, measures
 * the text, grows the shared surface if needed, clears it, draws and copies the pixels out. Fonts
 * and surface are kept between calls, so a render overwrites what the last one drew.
 */
#include "backends/win32/GdiText.h"

#include <stdexcept>

namespace zarvok {

namespace {

constexpr int DesignDpi = 96;
constexpr int PointsPerInch = 72;

// Faces in order of preference: the TrueType face Windows maps "MS Sans Serif" to, then the
// sans-serif faces that every Windows has.
constexpr const wchar_t* Faces[] = {L"Microsoft Sans Serif", L"Arial", L"Tahoma"};

// Returning 0 ends the enumeration at the first match.
int CALLBACK noteFaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool hasTrueTypeFace(HDC dc, const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // The last element stays zero from the initialiser, so a name cut short is still terminated.
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, noteFaceFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

std::wstring chooseFace(HDC dc) {
    for (const wchar_t* face : Faces) {
        if (hasTrueTypeFace(dc, face)) return face;
    }
    return Faces[0]; // the font mapper then picks its closest sans-serif
}

} // namespace

GdiTextRenderer::GdiTextRenderer() : dc_(CreateCompatibleDC(nullptr)) {
    if (!dc_) throw std::runtime_error("Cannot start the text renderer: no memory device context");
    face_ = chooseFace(dc_);
    SetBkMode(dc_, OPAQUE);
    SetBkColor(dc_, RGB(0, 0, 0));
    SetTextColor(dc_, RGB(255, 255, 255));
    SetTextAlign(dc_, TA_TOP | TA_LEFT | TA_NOUPDATECP);
}

GdiTextRenderer::~GdiTextRenderer() {
    // GDI does not delete a bitmap or font while a device context holds it, so the original ones
    // go back in first.
    if (originalFont_) SelectObject(dc_, originalFont_);
    if (originalBitmap_) SelectObject(dc_, originalBitmap_);
    if (surface_) DeleteObject(surface_);
    for (const auto& [key, handle] : fonts_) DeleteObject(handle);
    DeleteDC(dc_);
}

HFONT GdiTextRenderer::font(int pointSize, bool bold) {
    // A new key starts as a null handle, and stays null if creation fails, so a later call tries
    // again. At 9 points the height is -(9 * 96 / 72) = -12 pixels.
    HFONT& slot = fonts_[{pointSize, bold}];
    if (!slot) {
        // A negative height asks for the em size, as a point size does.
        const int height = -MulDiv(pointSize, DesignDpi, PointsPerInch);
        slot = CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                           VARIABLE_PITCH | FF_SWISS, face_.c_str());
        if (!slot) throw std::runtime_error("Cannot create the panel's font");
    }
    return slot;
}

void GdiTextRenderer::ensureSurface(int width, int height) {
    // The surface only grows, each side on its own: 100x20 asked for 60x30 becomes 100x30.
    if (surface_ && width <= surfaceWidth_ && height <= surfaceHeight_) return;
    const int newWidth = std::max(width, surfaceWidth_);
    const int newHeight = std::max(height, surfaceHeight_);
    const BITMAPINFO info = topDownBitmapInfo(newWidth, newHeight);
    void* bits = nullptr;
    HBITMAP created = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!created) throw std::runtime_error("Cannot create the text renderer's bitmap");
    HGDIOBJ previous = SelectObject(dc_, created);
    // Only the first selection returns the context's own bitmap; later ones return the old
    // surface, which is deleted next.
    if (!originalBitmap_) originalBitmap_ = previous;
    if (surface_) DeleteObject(surface_);
    surface_ = created;
    surfacePixels_ = static_cast<std::uint32_t*>(bits);
    surfaceWidth_ = newWidth;
    surfaceHeight_ = newHeight;
}

TextMask GdiTextRenderer::render(std::string_view text, int pointSize, bool bold) {
    HGDIOBJ previousFont = SelectObject(dc_, font(pointSize, bold));
    if (!originalFont_) originalFont_ = previousFont;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    TextMask mask;
    mask.height = metrics.tmHeight;
    const std::wstring wide = widen(text);
    // Empty text still reports the font's line height, with width 0 and no coverage.
    if (wide.empty()) return mask;
    SIZE extent{};
    GetTextExtentPoint32W(dc_, wide.c_str(), int(wide.size()), &extent);
    if (extent.cx <= 0) return mask;
    mask.width = extent.cx;
    ensureSurface(mask.width, mask.height);
    // GDI may batch its calls: flush before touching the pixels directly, and again after drawing,
    // before reading them.
    GdiFlush();
    std::fill(surfacePixels_, surfacePixels_ + std::size_t(surfaceWidth_) * surfaceHeight_, 0u);
    TextOutW(dc_, 0, 0, wide.c_str(), int(wide.size()));
    GdiFlush();
    mask.coverage.resize(std::size_t(mask.width) * std::size_t(mask.height));
    for (int y = 0; y < mask.height; ++y) {
        // Rows are stepped by the surface's width, not the mask's: with a surface 100 wide and a
        // mask 60 wide, row 2 starts at 200 here and at 120 in the mask.
        const std::uint32_t* row = surfacePixels_ + std::size_t(y) * std::size_t(surfaceWidth_);
        for (int x = 0; x < mask.width; ++x) {
            // Grey antialiasing: every channel holds the coverage; green is read.
            mask.coverage[std::size_t(y) * std::size_t(mask.width) + std::size_t(x)] =
                std::uint8_t((row[x] >> 8) & 0xFF);
        }
    }
    return mask;
}

} // namespace zarvok
