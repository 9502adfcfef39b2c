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
    std::fclose(file);
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length))
        throw EFileError("Cannot open sound \"" + path + "\": " + SDL_GetError());
    SDL_FreeWAV(buffer);
}

} // namespace zarvok
