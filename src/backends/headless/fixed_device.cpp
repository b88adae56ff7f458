/*
 * Keeps local time as a count of seconds since 1970 and works out calendar fields only on request.
 * Setting the clock goes from date to day number to seconds, and reading it takes the reverse
 * path, so advancing time needs no code for month ends or leap years. Text is parsed and checked
 * in full before it touches the clock.
 */
#include "backends/headless/fixed_device.h"

#include <cmath>

namespace sg {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
{
    // January and February count as months 10 and 11 of the previous year, which puts the leap day
    // at the end of a year. So 2024-01-01 becomes year 2023, day index 306, and comes out as day
    // 19723.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    // The subtraction makes the division round down for negative values too.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool ReadNumber(std::string_view text, std::size_t at, std::size_t digits, int& out)
{
    if (at + digits > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

// Plain division rounds toward zero. One second before 1970 must fall on day -1, not day 0, so
// that LocalNow reads 23:59:59.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

} // namespace

FixedDevice::FixedDevice() { SetNow(LocalTime{2024, 1, 1, 12, 0, 0}); }

std::optional<LocalTime> FixedDevice::ParseLocalTime(std::string_view text)
{
    // YYYY-MM-DD HH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    LocalTime t;
    if (!ReadNumber(text, 0, 4, t.year) || !ReadNumber(text, 5, 2, t.month) || !ReadNumber(text, 8, 2, t.day) ||
        !ReadNumber(text, 11, 2, t.hour) || !ReadNumber(text, 14, 2, t.minute) || !ReadNumber(text, 17, 2, t.second))
        return std::nullopt;
    // The month is tested before DaysInMonth uses it as an array index.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return std::nullopt;
    std::int64_t days = DaysFromCivil(t.year, t.month, t.day);
    // Adding 11 keeps the sum positive for days before 1970. Sunday is 0: day 19723 gives (4 + 11)
    // % 7 = 1, a Monday.
    t.weekday = int(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    return t;
}

void FixedDevice::SetNow(const LocalTime& now)
{
    // The fields are not range-checked here: hour 24 lands on midnight of the next day.
    m_secondsSinceEpoch = DaysFromCivil(now.year, now.month, now.day) * kSecondsPerDay + now.hour * 3600 +
                          now.minute * 60 + now.second;
    m_fraction = 0;
}

bool FixedDevice::SetNow(std::string_view text)
{
    auto t = ParseLocalTime(text);
    if (!t) return false;
    SetNow(*t);
    return true;
}

void FixedDevice::Advance(double seconds)
{
    // Whole seconds move the clock; the rest waits for the next call, so 1/60 s frames add up.
    // Sixty frames of 1/60 s fall a rounding error short of a second; they still make one.
    constexpr double kRounding = 1e-6;
    m_fraction += seconds;
    double whole = std::floor(m_fraction + kRounding);
    m_secondsSinceEpoch += std::int64_t(whole);
    // Can leave a tiny negative remainder after rounding up, which the next call absorbs.
    m_fraction -= whole;
}

LocalTime FixedDevice::LocalNow() const
{
    LocalTime t;
    std::int64_t days = FloorDiv(m_secondsSinceEpoch, kSecondsPerDay);
    std::int64_t rest = m_secondsSinceEpoch - days * kSecondsPerDay;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = int(rest / 3600);
    t.minute = int(rest / 60 % 60);
    t.second = int(rest % 60);
    t.weekday = int(((days % 7) + 11) % 7);
    return t;
}

} // namespace sg
