/*
 * Renders text into masks of coverage values. The constructor starts lookUpFonts on a helper
 * thread, which finds the regular and bold files and opens a face of each. render gets its face
 * from font, which keeps one per size and weight in fonts_ and, when one is lacking, asks lookedUp
 * for the helper's result. The first render finds fonts_ empty, so it waits for the helper before
 * it touches SDL2_ttf.
 */
#include "backends/sdl/SdlText.h"

#include "core/files/FileError.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace zarvok {

namespace {

// Sans-serif faces in order of preference; fontconfig falls back to any sans-serif.
constexpr const char* FontPattern = "Liberation Sans,Arimo,DejaVu Sans,sans-serif";

std::string matchFontFile(FcConfig* config, bool bold) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(FontPattern));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    // FcFontMatch expects a pattern that has been through both substitutions: the configuration's
    // rules first, then defaults for whatever is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    // The file name belongs to the match, so it is copied into path before the match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    // An empty path covers both no match at all and a match that names no file.
    if (path.empty()) throw EFileError("No sans-serif font found (is fontconfig set up?)");
    return path;
}

} // namespace

struct SdlTextRenderer::FontHandle {
    TTF_Font* font = nullptr;
    // The font is null when openFace fails: it makes the handle first and throws with nothing yet
    // to close.
    ~FontHandle() {
        if (font) TTF_CloseFont(font);
    }
};

namespace {

// Faces are opened at this size, then given the size each text asks for.
constexpr int FirstPointSize = 12;
// A point is 1/72 inch, so 12 points at 96 dots per inch make 16 pixels.
constexpr int Dpi = 96;

std::unique_ptr<SdlTextRenderer::FontHandle> openFace(const std::string& path, int pointSize) {
    auto handle = std::make_unique<SdlTextRenderer::FontHandle>();
    handle->font = TTF_OpenFontDPI(path.c_str(), pointSize, Dpi, Dpi);
    if (!handle->font) throw EFileError("Cannot open font \"" + path + "\": " + TTF_GetError());
    return handle;
}

// Draws a text and throws it away: the first text of a face loads the rasteriser's and the
// shaper's code and tables, which is then done before the first paint asks.
void drawFirstText(TTF_Font* font) {
    SDL_Surface* drawn =
        TTF_RenderUTF8_Blended(font, "Zarvok! 0123456789", SDL_Color{255, 255, 255, 255});
    // A failed drawing is ignored: SDL_FreeSurface accepts null, and the text matters to nobody.
    SDL_FreeSurface(drawn);
}

} // namespace

SdlTextRenderer::LookUp SdlTextRenderer::lookUpFonts() {
    LookUp found;
    {
        // This configuration is private to the look-up and is released at the end of the block;
        // the paths are copies that outlive it.
        const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(
            FcInitLoadConfigAndFonts(), FcConfigDestroy);
        found.files = {matchFontFile(config.get(), false), matchFontFile(config.get(), true)};
    }
    for (const bool bold : {false, true}) {
        found.faces[bold] = openFace(bold ? found.files.bold : found.files.regular, FirstPointSize);
        drawFirstText(found.faces[bold]->font);
    }
    return found;
}

SdlTextRenderer::SdlTextRenderer() {
    // SDL2_ttf has to be started before the helper runs, because the helper opens fonts.
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        throw std::runtime_error(std::string("Cannot start the text renderer: ") + TTF_GetError());
    // Loading fontconfig's configuration and caches is the slow part: once, off the main thread.
    lookUp_ = std::async(std::launch::async, lookUpFonts);
}

SdlTextRenderer::LookUp& SdlTextRenderer::lookedUp() {
    // The future is valid only until get is called, so the result is collected once. A failure is
    // kept and thrown again on each later call, which would otherwise hand out an empty found_.
    if (lookUp_.valid()) {
        try {
            found_ = lookUp_.get();
        } catch (...) {
            lookUpFailure_ = std::current_exception();
        }
    }
    if (lookUpFailure_) std::rethrow_exception(lookUpFailure_);
    return found_;
}

// If no text was ever asked for, the helper may still be running; destroying a future from
// std::async waits for it to finish.
SdlTextRenderer::~SdlTextRenderer() {
    fonts_.clear();
}

SdlTextRenderer::FontHandle& SdlTextRenderer::font(int pointSize, bool bold) {
    // The slot stays empty if the look-up or the opening throws, so the next call for this size
    // and weight tries again.
    auto& slot = fonts_[{pointSize, bold}];
    if (!slot) {
        LookUp& fonts = lookedUp();
        std::unique_ptr<FontHandle>& spare = fonts.faces[bold];
        // The helper's face goes to the first size asked for in its weight. If that is bold at 9
        // points, a later bold at 14 finds the spare gone and opens the file anew.
        if (spare && TTF_SetFontSizeDPI(spare->font, pointSize, Dpi, Dpi) == 0)
            slot = std::move(spare);
        else
            slot = openFace(bold ? fonts.files.bold : fonts.files.regular, pointSize);
    }
    return *slot;
}

TextMask SdlTextRenderer::render(std::string_view text, int pointSize, bool bold) {
    TTF_Font* ttf = font(pointSize, bold).font;
    TextMask mask;
    // The height is the font's line height, so empty text, or text that fails to render, still
    // gives a mask with the height of a line.
    mask.height = TTF_FontHeight(ttf);
    if (text.empty()) return mask;
    // A string_view need not end in a zero byte, which SDL2_ttf relies on.
    const std::string line(text);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(ttf, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return mask;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return mask;
    mask.width = argb->w;
    mask.coverage.assign(std::size_t(mask.width) * std::size_t(mask.height), 0);
    SDL_LockSurface(argb);
    // The rendered surface may be taller or shorter than the line: extra rows are cut off, and
    // missing ones keep the zeros assigned above.
    const int rows = std::min(argb->h, mask.height);
    for (int y = 0; y < rows; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          std::ptrdiff_t(y) * argb->pitch);
        // The text is drawn in white, so its shape lies in the alpha byte alone: 0x80FFFFFF gives
        // a coverage of 128.
        for (int x = 0; x < mask.width; ++x)
            mask.coverage[std::size_t(y) * std::size_t(mask.width) + std::size_t(x)] =
                Uint8(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return mask;
}

} // namespace zarvok
