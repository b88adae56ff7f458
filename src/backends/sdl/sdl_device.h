#pragma once
// The desktop as the phone: the local clock of the computer and its preferred language.

#include "platform/kits/device.h"

namespace sg {

class SdlDevice : public Device {
public:
    LocalTime LocalNow() const override;
    /// The English name of the first preferred language ("English", "German", ...), or
    /// kUnknownLanguage for one the platform's list does not name (Persian among them).
    std::string SystemLanguage() const override;
};

} // namespace sg
