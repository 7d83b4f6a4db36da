#pragma once
// Designer curve: keyframes with tangents, evaluated by cubic Hermite interpolation.
#include <utility>
#include <vector>
#include "engine/serialization/Enum.h"  // value names only; no dependency on the JSON layer

namespace Engine {

// Kept for data compatibility only: weights are stored and saved but evaluation ignores them.
enum class WeightedMode { None = 0, In = 1, Out = 2, Both = 3 };
ENGINE_ENUM(WeightedMode, None, In, Out, Both)

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key (value per time unit)
    float outTangent = 0.0f;  // slope leaving the key; an infinite tangent on either side makes a step
    float inWeight = 1.0f / 3.0f;
    float outWeight = 1.0f / 3.0f;
    WeightedMode weightedMode = WeightedMode::None;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    constexpr Keyframe(float t, float v, float in, float out)
        : time(t), value(v), inTangent(in), outTangent(out) {}

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
        v("inWeight", inWeight);
        v("outWeight", outWeight);
        v("weightedMode", weightedMode);
    }
    constexpr bool operator==(const Keyframe&) const = default;
};

// What a curve does before its first and after its last key. Clamp and ClampForever both hold the
// end key's value; Default behaves as Clamp. Unknown values read from data also behave as Clamp.
enum class WrapMode { Default = 0, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };
ENGINE_ENUM(WrapMode, Default, Clamp, Loop, PingPong, ClampForever)

class AnimationCurve {
public:
    // Sorted by time. Code that fills `keys` directly (data loading) should call Sort() when the order
    // is not guaranteed; Evaluate never fails on unsorted keys but then follows the stored order.
    std::vector<Keyframe> keys;
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) { Sort(); }

    // Straight line between two keys; one key when both times are equal.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: a smooth S from start to end.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for an empty curve, the key's value for a single key. No allocation.
    float Evaluate(float time) const;

    // Inserts keeping the keys sorted; returns the new index, or -1 when a key already has that time.
    int AddKey(const Keyframe& key);
    // As above, with tangents smoothed from the neighbouring keys.
    int AddKey(float time, float value);
    // Replaces key `index` and re-sorts; returns its new index (-1 for a bad index or a time clash).
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    int length() const { return static_cast<int>(keys.size()); }
    void Sort();
    // Sets both tangents of key `index` to the slope through its neighbours. weight in [-1, 1] leans
    // from the slope of the segment before (-1) to the one after (+1); 0 averages them.
    void SmoothTangents(int index, float weight = 0.0f);

    template <class V>
    void Fields(V& v) {
        v("keys", keys);
        v("preWrapMode", preWrapMode);
        v("postWrapMode", postWrapMode);
    }
    bool operator==(const AnimationCurve&) const = default;
};

}  // namespace Engine
