/*
 * Keeps each launched address in order and logs it, opening nothing.
 */
#include "backends/headless/recording_browser.h"

#include "platform/log.h"

namespace sg {

void RecordingBrowser::Launch(std::string_view url)
{
    m_opened.emplace_back(url);
    LogInfo("browser", "open " + std::string(url));
}

} // namespace sg
