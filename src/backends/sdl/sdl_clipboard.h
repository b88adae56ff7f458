#pragma once
// The desktop's clipboard through SDL.

#include "platform/kits/clipboard.h"

namespace sg {

class SdlClipboard : public Clipboard {
public:
    bool SetText(std::string_view text) override;
};

} // namespace sg
