#include "kestrune/platform/sdl/ExecutableFolder.h"

#include <SDL2/SDL.h>

namespace platform {

std::string executableFolder() {
    // Needs no SDL_Init; the string is ours to free.
    char* base = SDL_GetBasePath();
    if (!base) return std::string();
    std::string folder(base);
    SDL_free(base);
    return folder;
}

}  // namespace platform
