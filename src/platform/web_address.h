#pragma once
// The one check of a web address that leaves the game: the browser opens nothing else and the
// service's base address must pass it too. Addresses arrive from the network, so anything a URL
// parser might read two ways is refused rather than guessed at.

#include <optional>
#include <string_view>

namespace sg {

struct WebAddress {
    std::string_view scheme; ///< "http" or "https", as written (any letter case)
    std::string_view host;   ///< a host name, a dotted IPv4 address or a bracketed IPv6 address
    std::string_view port;   ///< digits, or empty
    std::string_view rest;   ///< path, query and fragment, from the first '/', '?' or '#'
};

/// "http://" or "https://", a plain host (letters, digits, '-' and '.' in labels of at most 63
/// characters, or an IP address), an optional port 0..65535, then anything without blanks or control
/// characters. User information ("user@"), percent signs or other characters in the host, and empty
/// labels are refused: nothing else is a web address.
std::optional<WebAddress> ParseWebAddress(std::string_view url);

} // namespace sg
