#pragma once
// The phone of headless runs: a local clock set by the runner (--now) that moves only when the
// runner advances it, and a fixed system language (--system-language).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/kits/device.h"

namespace sg {

class FixedDevice : public Device {
public:
    /// Starts at 2024-01-01 12:00:00 with the system language "English".
    FixedDevice();

    /// "YYYY-MM-DD HH:MM:SS" (or with "T" between date and time) as a local time with its weekday;
    /// nothing for any other text or an impossible date.
    static std::optional<LocalTime> ParseLocalTime(std::string_view text);

    /// Sets the clock; the weekday is worked out from the date.
    void SetNow(const LocalTime& now);
    /// Sets the clock from ParseLocalTime's format; false, clock unchanged, when it does not parse.
    bool SetNow(std::string_view text);
    /// Moves the clock on by game time, carrying over days, months and years.
    void Advance(double seconds);
    void SetSystemLanguage(std::string language) { m_language = std::move(language); }

    LocalTime LocalNow() const override;
    std::string SystemLanguage() const override { return m_language; }

private:
    std::int64_t m_secondsSinceEpoch = 0; // local time, as if it were UTC
    double m_fraction = 0;
    std::string m_language = "English";
};

} // namespace sg
