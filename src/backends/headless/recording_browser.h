#pragma once
// The system browser of headless runs: writes "[browser] open URL" to the debug log and keeps the
// addresses that passed the browser's check, for tests.

#include <string>
#include <vector>

#include "platform/kits/browser.h"

namespace sg {

class RecordingBrowser : public Browser {
public:
    /// Every address opened, in order.
    const std::vector<std::string>& Opened() const { return m_opened; }

protected:
    void Launch(std::string_view url) override;

private:
    std::vector<std::string> m_opened;
};

} // namespace sg
