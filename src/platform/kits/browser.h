#pragma once
// The system browser.

#include <string_view>

namespace sg {

class Browser {
public:
    virtual ~Browser() = default;
    /// Opens the address in the system browser, unchanged (an empty one too).
    virtual void OpenUrl(std::string_view url) = 0;
};

} // namespace sg
