#pragma once
// Colour ramp over t in [0, 1]: colour keys and alpha keys, blended or stepped.
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/serialization/Enum.h"  // value names only; no dependency on the JSON layer

namespace Engine {

struct GradientColorKey {
    Color color = Color::white();
    float time = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("time", time);
    }
    constexpr bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("alpha", alpha);
        v("time", time);
    }
    constexpr bool operator==(const GradientAlphaKey&) const = default;
};

// Blend interpolates between neighbouring keys. Fixed holds each key's value over the span that
// ends at it: t between keys a and b gives b. Unknown values read from data behave as Blend.
enum class GradientMode { Blend = 0, Fixed = 1 };
ENGINE_ENUM(GradientMode, Blend, Fixed)

class Gradient {
public:
    // Designer tools offer up to 8 keys of each kind. Evaluate accepts any number and any order, but
    // costs one pass over the keys, so keep to that size on hot paths.
    static constexpr int kMaxKeys = 8;

    // Defaults to opaque white over the whole range. No colour keys evaluate white, no alpha keys 1.
    std::vector<GradientColorKey> colorKeys{{Color::white(), 0.0f}, {Color::white(), 1.0f}};
    std::vector<GradientAlphaKey> alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}};
    GradientMode mode = GradientMode::Blend;

    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas,
             GradientMode m = GradientMode::Blend) {
        SetKeys(std::move(colors), std::move(alphas));
        mode = m;
    }

    // Stores the keys sorted by time.
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    // t is clamped to [0, 1]; before the first key gives the first, after the last the last. No allocation.
    Color Evaluate(float t) const;

    template <class V>
    void Fields(V& v) {
        v("colorKeys", colorKeys);
        v("alphaKeys", alphaKeys);
        v("mode", mode);
    }
    bool operator==(const Gradient&) const = default;
};

}  // namespace Engine
