#pragma once
// The system browser. Addresses come from the web service, so the one check of what may be opened
// lives here and every backend goes through it: only http and https addresses reach the system (a
// remote "file:" or "intent:" address must never run anything on the phone).

#include <string_view>

namespace sg {

class Browser {
public:
    virtual ~Browser() = default;
    /// Opens an http or https address in the system browser, unchanged; any other address is
    /// refused with one log line.
    void OpenUrl(std::string_view url);
    /// An address that passes ParseWebAddress (platform/web_address.h).
    static bool IsWebAddress(std::string_view url);

protected:
    /// Hands an address that passed IsWebAddress to the system, without a shell.
    virtual void Launch(std::string_view url) = 0;
};

} // namespace sg
