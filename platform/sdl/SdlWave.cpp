#include "platform/sdl/SdlWave.h"

#include "platform/FileError.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>

namespace zarvok {

void checkWaveFile(const std::string& path) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw EFileError("Cannot open sound \"" + path +
                         "\": " + ioErrorMessage(errno != 0 ? errno : EIO));
    errno = 0;
    const bool empty = std::fgetc(file) == EOF;
    const bool unreadable = std::ferror(file) != 0;
    const int readError = errno != 0 ? errno : EIO;
    std::fclose(file);
    if (unreadable)
        throw EFileError("Cannot open sound \"" + path + "\": " + ioErrorMessage(readError));
    if (empty) throw EFileError("Cannot open sound \"" + path + "\": the file is empty");
    // A wave file cut short is an error, not a shorter sound.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &buffer, &length))
        throw EFileError("Cannot open sound \"" + path + "\": " + SDL_GetError());
    SDL_FreeWAV(buffer);
}

} // namespace zarvok
