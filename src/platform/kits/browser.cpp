#include "platform/kits/browser.h"

#include <string>

#include "platform/log.h"
#include "platform/web_address.h"

namespace sg {

bool Browser::IsWebAddress(std::string_view url) { return ParseWebAddress(url).has_value(); }

void Browser::OpenUrl(std::string_view url)
{
    if (!IsWebAddress(url)) {
        // The address may come from the network: its control characters stay out of the log line.
        std::string shown(url);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) c = '?';
        LogWarning("browser", "refused to open \"" + shown + "\": not a plain http or https address");
        return;
    }
    Launch(url);
}

} // namespace sg
