#pragma once
// The smoothing steps the rig cameras share: easing, moving towards a point, and a critically
// damped spring without a speed limit.
#include <algorithm>
#include <cmath>

#include "engine/math/Vector3.h"

namespace Pellucor::Quarnvane::Cameras {

using Engine::Vector3;

inline float Ease(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
inline Vector3 Ease(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Moves a by at most maxDelta towards b; a negative maxDelta moves away.
inline Vector3 MoveTowards(Vector3 a, Vector3 b, float maxDelta) {
    const Vector3 d = b - a;
    const float length = d.magnitude();
    if (length == 0.0f || (maxDelta >= 0.0f && length <= maxDelta)) return b;
    return a + d / length * maxDelta;
}

// A critically damped spring towards target over about smoothTime seconds; velocity is its state.
// It never overshoots: passing the target lands on it with zero velocity.
inline Vector3 CriticalDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 c = current - target;
    const Vector3 tmp = (velocity + c * omega) * dt;
    velocity = (velocity - tmp * omega) * e;
    Vector3 result = target + (c + tmp) * e;
    if (Vector3::Dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = Vector3::zero();
    }
    return result;
}

inline Vector3 Normalise(Vector3 v) {
    const float length = v.magnitude();
    return length > 0.00001f ? v / length : Vector3::zero();
}
inline Vector3 Flatten(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

// Smooth step of a 0..1 fraction.
inline float SmoothFraction(float f) {
    return std::clamp(f * f * (3.0f - 2.0f * f), 0.0f, 1.0f);
}

}  // namespace Pellucor::Quarnvane::Cameras
