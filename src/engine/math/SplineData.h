#pragma once
// Values keyed along a spline (road width, centre offset, reset zones...), interpolated between keys.
//
// Keys sit at control point indices (fractional: 2.5 is halfway along segment 2), at distances in
// metres, or at normalised parameters. Between two keys the value is interpolated linearly: with the
// type's own `Lerp(other, f)` member when it has one, with a + (b - a) * f for arithmetic-like types,
// and otherwise held at the earlier key (a step). Before the first and after the last key an open
// spline holds the end values; a closed spline interpolates across the seam from its last key to its
// first. No keys give `defaultValue`. Evaluation never allocates.
#include <algorithm>
#include <cmath>
#include <concepts>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Spline.h"
#include "engine/serialization/Enum.h"  // value names only; no dependency on the JSON layer

namespace Engine {

enum class SplineDataUnit { Knot = 0, Distance = 1, Parameter = 2 };
ENGINE_ENUM(SplineDataUnit, Knot, Distance, Parameter)

template <class T>
struct SplineDataKey {
    float at = 0.0f;
    T value{};

    template <class V>
    void Fields(V& v) {
        v("at", at);
        v("value", value);
    }
};

template <class T>
T SplineDataLerp(const T& a, const T& b, float f) {
    if constexpr (requires {
                      { a.Lerp(b, f) } -> std::convertible_to<T>;
                  }) {
        return a.Lerp(b, f);
    } else if constexpr (!std::is_integral_v<T> && !std::is_enum_v<T> && requires {
                             { a + (b - a) * f } -> std::convertible_to<T>;
                         }) {
        return a + (b - a) * f;
    } else {
        return f < 1.0f ? a : b;
    }
}

template <class T>
class SplineData {
public:
    std::vector<SplineDataKey<T>> keys;  // sorted by `at`; AddKey and Sort keep them so
    T defaultValue{};
    SplineDataUnit unit = SplineDataUnit::Knot;

    SplineData() = default;
    explicit SplineData(T defaultValue_, SplineDataUnit unit_ = SplineDataUnit::Knot)
        : defaultValue(std::move(defaultValue_)), unit(unit_) {}
    // One value per control point: key i at knot i.
    static SplineData PerPoint(const std::vector<T>& values) {
        SplineData d;
        for (size_t i = 0; i < values.size(); ++i) d.keys.push_back({static_cast<float>(i), values[i]});
        return d;
    }

    // Inserts after any key at the same position; returns the index.
    int AddKey(float at, T value) {
        auto it =
            std::upper_bound(keys.begin(), keys.end(), at, [](float x, const auto& k) { return x < k.at; });
        it = keys.insert(it, {at, std::move(value)});  // may reallocate: take begin() afterwards
        return static_cast<int>(it - keys.begin());
    }
    void Sort() {
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    }

    // Value at the spline's normalised parameter t.
    T Evaluate(const Spline& spline, float t) const {
        bool loop = spline.IsClosed();
        switch (unit) {
            case SplineDataUnit::Distance:
                return EvaluateAt(spline.ConvertParameterToDistance(t), loop ? spline.GetLength() : 0.0f);
            case SplineDataUnit::Parameter:
                return EvaluateAt(t, loop ? 1.0f : 0.0f);
            default: {
                int segment;
                float s;
                spline.ParameterToSegment(t, segment, s);
                float knot = segment < 0 ? 0.0f : segment + s;
                return EvaluateAt(knot, loop ? static_cast<float>(spline.GetPointCount()) : 0.0f);
            }
        }
    }

    // Value at a position in the keys' own unit. A period above 0 wraps (closed splines).
    T EvaluateAt(float x, float period = 0.0f) const {
        const size_t n = keys.size();
        if (n == 0) return defaultValue;
        if (!std::isfinite(x)) x = keys.front().at;
        const SplineDataKey<T>& first = keys.front();
        const SplineDataKey<T>& last = keys.back();
        if (n == 1) return first.value;
        if (period > 0.0f) {
            x = Mathf::Repeat(x, period);
            if (x < first.at) x += period;
            if (x >= last.at) {
                float span = first.at + period - last.at;
                return span > 0.0f
                           ? SplineDataLerp(last.value, first.value, Mathf::Clamp01((x - last.at) / span))
                           : last.value;
            }
        }
        if (!(x > first.at)) return first.value;
        if (!(x < last.at)) return last.value;
        size_t lo = 1, hi = n - 1;  // first key after x
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            if (keys[mid].at > x)
                hi = mid;
            else
                lo = mid + 1;
        }
        const SplineDataKey<T>& a = keys[hi - 1];
        const SplineDataKey<T>& b = keys[hi];
        float span = b.at - a.at;
        return span > 0.0f ? SplineDataLerp(a.value, b.value, Mathf::Clamp01((x - a.at) / span)) : b.value;
    }

    template <class V>
    void Fields(V& v) {
        v("keys", keys);
        v("defaultValue", defaultValue);
        v("unit", unit);
    }
};

}  // namespace Engine
