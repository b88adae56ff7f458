/*
 * Puts text on the desktop clipboard through SDL; a refusal is logged and returned as false.
 */
#include "backends/sdl/sdl_clipboard.h"

#include <SDL.h>

#include <string>

#include "platform/log.h"

namespace sg {

bool SdlClipboard::SetText(std::string_view text)
{
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0) {
        LogWarning("clipboard", std::string("could not copy: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace sg
