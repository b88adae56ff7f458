#include "platform/kits/browser.h"

#include <string>

#include "platform/log.h"

namespace sg {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

} // namespace

bool Browser::IsWebAddress(std::string_view url)
{
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    // An empty host would let the system's handler guess what is meant.
    if (rest == url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

void Browser::OpenUrl(std::string_view url)
{
    if (!IsWebAddress(url)) {
        // The address may come from the network: its control characters stay out of the log line.
        std::string shown(url);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) c = '?';
        LogWarning("browser", "refused to open \"" + shown + "\": not an http or https address");
        return;
    }
    Launch(url);
}

} // namespace sg
