#pragma once
// Float to whole-number conversions that saturate at the target's limits instead of overflowing;
// NaN gives 0.
#include <cmath>
#include <cstdint>
#include <limits>

namespace Pellucor::Quarnvane {

template <class Int>
Int SaturatingCast(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
    if (value <= lo) return std::numeric_limits<Int>::min();
    if (value >= hi) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

}  // namespace Pellucor::Quarnvane
