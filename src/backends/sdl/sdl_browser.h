#pragma once
// The system browser through SDL: the address goes to the desktop's URL handler, no shell.

#include "platform/kits/browser.h"

namespace sg {

class SdlBrowser : public Browser {
protected:
    void Launch(std::string_view url) override;
};

} // namespace sg
