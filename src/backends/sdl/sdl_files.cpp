#include "backends/sdl/sdl_files.h"

#include <SDL.h>

namespace sg {

std::optional<std::string> SdlAssetFiles::Read(const std::string& path) const
{
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string text;
    const Sint64 size = SDL_RWsize(file);
    char buffer[16384];
    if (size > 0) text.reserve(std::size_t(size));
    for (std::size_t got; (got = SDL_RWread(file, buffer, 1, sizeof buffer)) > 0;) text.append(buffer, got);
    SDL_RWclose(file);
    return text;
}

std::string SdlPrefFolder(const char* application)
{
    // No organisation: the folder is the one the game has always used on a desktop.
    char* path = SDL_GetPrefPath("", application);
    if (!path) return {};
    std::string folder = path;
    SDL_free(path);
    return folder;
}

} // namespace sg
