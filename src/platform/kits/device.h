#pragma once
// The phone itself: its local clock and its system language.

#include <string>
#include <string_view>

namespace sg {

/// A local date and time.
struct LocalTime {
    int year = 2024;
    int month = 1;   ///< 1..12
    int day = 1;     ///< 1..31
    int hour = 0;    ///< 0..23
    int minute = 0;  ///< 0..59
    int second = 0;  ///< 0..59
    int weekday = 1; ///< 0 Sunday .. 6 Saturday
    /// The hour on the 12-hour clock, 1..12.
    int Hour12() const { return hour % 12 == 0 ? 12 : hour % 12; }
    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

class Device {
public:
    virtual ~Device() = default;
    /// What SystemLanguage() reports for a language the platform's list does not know (Persian among them).
    static constexpr std::string_view kUnknownLanguage = "Unknown";
    /// The local date and time now.
    virtual LocalTime LocalNow() const = 0;
    /// The system language's English name from the platform's list ("English", "Arabic", ...).
    virtual std::string SystemLanguage() const = 0;
};

} // namespace sg
