#pragma once
// Balances and experience counts are 32-bit store entries; a sum that would leave the range stops
// at its edge instead of wrapping round (a wrapped balance would turn a fortune into a debt).

#include <cstdint>
#include <limits>

namespace sg {

/// a + b, held inside the 32-bit range.
inline int SaturatingAdd(int a, int b)
{
    const std::int64_t sum = std::int64_t(a) + std::int64_t(b);
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(sum);
}

} // namespace sg
