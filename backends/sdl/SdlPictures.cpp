/*
 * Loads a BMP file into a Picture with one 32-bit value per pixel, rows from the top down and
 * without padding. SDL decodes the file and converts it to one fixed format, so the copying loop
 * handles a single layout whatever the file's colour depth.
 */
#include "backends/sdl/SdlPictures.h"

#include "core/files/FileError.h"

#include <SDL.h>

namespace zarvok {

Picture SdlPictureLoader::load(const std::string& path) {
    const std::string failure = readFailure(path);
    if (!failure.empty()) raisePictureError(path, failure);
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded) raisePictureError(path, SDL_GetError());
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) raisePictureError(path, SDL_GetError());
    Picture picture;
    picture.width = rgb->w;
    picture.height = rgb->h;
    picture.pixels.resize(std::size_t(rgb->w) * std::size_t(rgb->h));
    SDL_LockSurface(rgb);
    for (int y = 0; y < rgb->h; ++y) {
        // The pitch is counted in bytes and may exceed the width times four, so the row's start is
        // found in bytes before the cast.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) +
                                                          std::ptrdiff_t(y) * rgb->pitch);
        // The top byte of an RGB888 pixel carries no colour, so it is cleared: 0xFF102030 is
        // stored as 0x00102030.
        for (int x = 0; x < rgb->w; ++x)
            picture.pixels[std::size_t(y) * std::size_t(rgb->w) + std::size_t(x)] =
                row[x] & 0x00FFFFFFu;
    }
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
    return picture;
}

} // namespace zarvok
