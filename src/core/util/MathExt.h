#pragma once
// Range tests and remapping used all over the game.
#include <cmath>
#include <concepts>
#include <cstddef>
#include <limits>
#include <utility>

namespace Pellucor::Extensions {

class MathExt {
public:
    // out1 + (value - in1) / (in2 - in1) * (out2 - out1), not clamped. A zero-width input range
    // (in1 == in2) is a step at in1: out1 below it, out2 at or above it.
    static float Remap(float value, float in1, float in2, float out1, float out2) {
        if (in2 == in1) return value < in1 ? out1 : out2;
        return out1 + (value - in1) / (in2 - in1) * (out2 - out1);
    }

    // As Remap with the fraction clamped to [0, 1], so the result stays between out1 and out2.
    static float RemapClamped(float value, float in1, float in2, float out1, float out2) {
        if (in2 == in1) return value < in1 ? out1 : out2;
        float t = (value - in1) / (in2 - in1);
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return out1 + (out2 - out1) * t;
    }

    // min <= value <= max, for numbers and any other ordered type.
    template <std::totally_ordered T>
    static bool IsBetweenInclusive(const T& value, const T& min, const T& max) {
        return !(value < min) && !(max < value);
    }
    // min < value < max.
    template <std::totally_ordered T>
    static bool IsBetweenExclusive(const T& value, const T& min, const T& max) {
        return min < value && value < max;
    }

    // index >= 0, the collection is present and not empty, and index < its size.
    template <class C>
    requires requires(const C& c) { c.size(); }
    static bool IsInRangeOf(long long index, const C& collection) {
        return index >= 0 && collection.size() > 0 && std::cmp_less(index, collection.size());
    }
    template <class C>
    static bool IsInRangeOf(long long index, const C* collection) {
        return collection != nullptr && IsInRangeOf(index, *collection);
    }

    // multiple x (value / multiple rounded to a whole number, halves away from zero). A multiple
    // of 0 gives 0.
    static double RoundToClosestMultipleOf(double value, int multiple) {
        if (multiple == 0) return 0.0;
        return multiple * std::round(value / multiple);
    }
    // multiple x (value / multiple in single precision rounded to a whole number, halves to the
    // even neighbour), as an integer saturated to the int range; NaN and a multiple of 0 give 0.
    static int RoundToClosestMultipleOf(float value, int multiple) {
        if (multiple == 0) return 0;
        double r = static_cast<double>(multiple) * std::nearbyint(value / static_cast<float>(multiple));
        if (std::isnan(r)) return 0;
        if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
        if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
        return static_cast<int>(r);
    }

    // (value - a) / (b - a); 0 when a == b.
    static float InverseLerpUnclamped(float a, float b, float value) {
        if (a == b) return 0.0f;
        return (value - a) / (b - a);
    }
};

}  // namespace Pellucor::Extensions
