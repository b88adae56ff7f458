/*
 * Splits a URL into scheme, host, port and rest, returning nothing as soon as one check fails. The
 * authority is cut out first, then the port is taken off its end, and what remains must be a host
 * name or a bracketed literal. The fields are views into the caller's text, which must outlive the
 * result.
 */
#include "platform/web_address.h"

namespace sg {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Only `text` is folded, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != prefix[i]) return false;
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'z'); }
bool IsHex(char c) { return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'f'); }

bool IsHostName(std::string_view host)
{
    if (host.empty() || host.size() > 253) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = host.find('.', start);
        const std::string_view label = host.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // An empty label refuses "a..b" and also a trailing dot, as in "a.com.".
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!IsAlnum(c) && c != '-') return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

// Bracketed, hex digits and colons with an optional dotted tail; no zone index ("%25eth0").
bool IsIpv6Literal(std::string_view host)
{
    // The shortest form accepted is four characters, such as "[::]".
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    bool colon = false;
    for (char c : host.substr(1, host.size() - 2)) {
        if (c == ':') colon = true;
        else if (!IsHex(c) && c != '.') return false;
    }
    return colon;
}

bool IsPort(std::string_view port)
{
    // Five digits at most keep the sum within 99999, so it cannot overflow before the range test.
    if (port.empty() || port.size() > 5) return false;
    unsigned value = 0;
    for (char c : port) {
        if (!IsDigit(c)) return false;
        value = value * 10 + unsigned(c - '0');
    }
    return value <= 65535;
}

} // namespace

std::optional<WebAddress> ParseWebAddress(std::string_view url)
{
    // Read as unsigned, since bytes from 0x80 up could otherwise be negative and count as control
    // characters.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return std::nullopt;
    WebAddress a;
    std::size_t start = 0;
    if (StartsWithNoCase(url, "https://")) start = 8;
    else if (StartsWithNoCase(url, "http://")) start = 7;
    else return std::nullopt;
    // Drops the "://": 8 - 3 leaves the five letters of "https".
    a.scheme = url.substr(0, start - 3);
    std::size_t end = url.find_first_of("/?#\\", start);
    if (end == std::string_view::npos) end = url.size();
    // A backslash is a path separator to some parsers and part of the host to others.
    if (end < url.size() && url[end] == '\\') return std::nullopt;
    std::string_view authority = url.substr(start, end - start);
    a.rest = url.substr(end);
    // Only the authority is searched, so an '@' in the path or query is accepted.
    if (authority.find('@') != std::string_view::npos) return std::nullopt;
    const std::size_t colon = authority.rfind(':');
    // A ']' after the last colon means the colon belongs to the IPv6 address: "[::1]" has no port,
    // "[::1]:80" has port 80.
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        a.port = authority.substr(colon + 1);
        // A colon with nothing after it is refused here, so an empty port means there was no
        // colon.
        if (!IsPort(a.port)) return std::nullopt;
        authority = authority.substr(0, colon);
    }
    a.host = authority;
    // A dotted IPv4 address is a host name by these rules too.
    if (!IsHostName(a.host) && !IsIpv6Literal(a.host)) return std::nullopt;
    return a;
}

} // namespace sg
