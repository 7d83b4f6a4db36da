/*
 * Turns a time into a curve value in three steps: bring the time into the key range, find the pair
 * of keys around it, and blend that pair with a cubic. The key list is the state shared by
 * evaluation and editing. Edits through the add, move and remove methods keep a sorted list
 * sorted, and evaluation needs that order for a meaningful result. Inserting or erasing a key
 * shifts the later ones, so an index from an earlier call may then name another key.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

float WrapTime(float t, float start, float end, WrapMode mode) {
    float len = end - start;
    switch (mode) {
        case WrapMode::Loop:
            // With keys from 0 to 2, t = 5 wraps to 1. A time a whole number of lengths past the
            // end, such as 4, lands on the start, while t = 2 itself never gets here and yields
            // the last value.
            return start + Mathf::Repeat(t - start, len);
        case WrapMode::PingPong:
            return start + Mathf::PingPong(t - start, len);
        default:
            return Mathf::Clamp(t, start, end);
    }
}

float Hermite(const Keyframe& k0, const Keyframe& k1, float t) {
    float dt = k1.time - k0.time;
    // The negated test also catches a NaN length, so the division below only sees a positive dt.
    if (!(dt > 0.0f)) return k1.value;
    // Must come before the polynomial, where an infinite tangent times a zero weight would give
    // NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float s = (t - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are per time unit but s runs from 0 to 1, hence the scaling by dt. Keys (0, 0) and
    // (2, 10) with slope 5 give m0 = m1 = 10; at t = 1 their terms cancel (1.25 - 1.25), leaving
    // 5.
    float m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
    return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * k1.value +
           (s3 - s2) * m1;
}

bool KeyTimeLess(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, value)});
    return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

float AnimationCurve::Evaluate(float t) const {
    const size_t n = keys.size();
    if (n == 0) return 0.0f;
    if (n == 1) return keys[0].value;
    const Keyframe& first = keys.front();
    const Keyframe& last = keys.back();
    if (t < first.time)
        t = WrapTime(t, first.time, last.time, preWrapMode);
    else if (t > last.time)
        t = WrapTime(t, first.time, last.time, postWrapMode);
    // NaN input or a zero-length curve end up here out of range: hold the ends.
    if (!(t > first.time)) return first.value;
    if (!(t < last.time)) return last.value;
    // Binary search for the first key after t among keys[1 .. n-1]; the segment is [hi - 1, hi].
    // Hand-written so that unsorted data still yields an index in range.
    size_t lo = 1, hi = n - 1;
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (keys[mid].time > t)
            hi = mid;
        else
            lo = mid + 1;
    }
    return Hermite(keys[hi - 1], keys[hi], t);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keys.begin(), keys.end(), key, KeyTimeLess);
    if (it != keys.end() && it->time == key.time) return -1;
    it = keys.insert(it, key);  // insert may reallocate: take begin() only afterwards
    return static_cast<int>(it - keys.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    int index = AddKey(Keyframe(time, value));
    if (index >= 0) SmoothTangents(index, 0.0f);
    return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    // Checked before the erase, so a refused move leaves the curve untouched.
    for (int i = 0; i < length(); ++i)
        if (i != index && keys[i].time == key.time) return -1;
    keys.erase(keys.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length()) keys.erase(keys.begin() + index);
}

void AnimationCurve::Sort() {
    std::stable_sort(keys.begin(), keys.end(), KeyTimeLess);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= length()) return;
    auto slope = [](const Keyframe& a, const Keyframe& b) {
        float dt = b.time - a.time;
        return dt != 0.0f ? (b.value - a.value) / dt : 0.0f;
    };
    Keyframe& k = keys[index];
    bool hasPrev = index > 0, hasNext = index + 1 < length();
    float before = hasPrev ? slope(keys[index - 1], k) : 0.0f;
    float after = hasNext ? slope(k, keys[index + 1]) : 0.0f;
    // An end key borrows the slope of its one segment; a lone key gets 0.
    if (!hasPrev) before = after;
    if (!hasNext) after = before;
    // Maps the weight from [-1, 1] to [0, 1]: slopes 2 and 6 with weight 0 give w = 0.5 and a
    // tangent of 4.
    float w = (Mathf::Clamp(weight, -1.0f, 1.0f) + 1.0f) * 0.5f;
    k.inTangent = k.outTangent = before + (after - before) * w;
}

}  // namespace Engine
