/*
 * Hands a web address to SDL to open and logs a warning when SDL reports failure.
 */
#include "backends/sdl/sdl_browser.h"

#include <SDL.h>

#include <string>

#include "platform/log.h"

namespace sg {

void SdlBrowser::Launch(std::string_view url)
{
    const std::string address(url);
    if (SDL_OpenURL(address.c_str()) != 0) LogWarning("browser", "could not open " + address + ": " + SDL_GetError());
}

} // namespace sg
