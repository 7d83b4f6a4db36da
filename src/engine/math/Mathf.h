/*
 * Stateless float helpers for clamping, blending, wrapping, easing and rounding. The wrapping
 * functions build on one another: ping-pong and angle differences both go through the repeat
 * function, and angle blending goes through the difference. Conversions to int share one
 * saturating cast. Damped motion is the exception to plain input and output, since it updates a
 * velocity that the caller must keep between calls.
 */
#pragma once
// Scalar helpers used across the engine and the game. Angles are in degrees in the API.
#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = std::numeric_limits<float>::epsilon();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Returning the target itself stops overshoot and lets callers compare for arrival
        // exactly.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger operand, about 0.001 near 1000, and has a small
        // fixed floor so that values near zero can still match.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // Wraps t into [0, length). Rounding can land exactly on length (t = -1e-8); that wraps to 0.
    static float Repeat(float t, float length) {
        if (length == 0.0f) return 0.0f;
        // Floor rather than truncation makes negative input wrap upwards: t = -1 with length 360
        // gives 359.
        float r = Clamp(t - std::floor(t / length) * length, 0.0f, length);
        return r >= length ? 0.0f : r;
    }
    static float PingPong(float t, float length) {
        // Wraps over a there-and-back trip of two lengths, then folds it: t = 3 with length 2
        // gives 2 - |3 - 2| = 1.
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // Shortest signed difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float d = Repeat(target - current, 360.0f);
        // From 10 to 350 the wrapped difference is 340, which becomes -20, the shorter way round.
        if (d > 180.0f) d -= 360.0f;
        return d;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float dt) {
        // Keeps the division for omega finite when smoothTime is zero or negative.
        smoothTime = std::max(0.0001f, smoothTime);
        float omega = 2.0f / smoothTime;
        float x = omega * dt;
        // A rational approximation of exp(-x), the decay over this step.
        float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        float change = current - target;
        float original = target;
        float maxChange = maxSpeed * smoothTime;
        // Limiting the distance to the target is what enforces maxSpeed; the target is then
        // shifted to match, so the real one is kept in original.
        change = Clamp(change, -maxChange, maxChange);
        target = current - change;
        float temp = (velocity + omega * change) * dt;
        velocity = (velocity - omega * temp) * e;
        float out = target + (change + temp) * e;
        // True when the step has passed the real target; the result then snaps to it and the
        // velocity drops to zero. The dt test avoids 0 / 0.
        if ((original - current > 0.0f) == (out > original)) {
            out = original;
            velocity = dt > 0.0f ? (out - original) / dt : 0.0f;
        }
        return out;
    }
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    static int RoundToInt(float v) { return SaturateToInt(std::nearbyint(v)); }
    static int FloorToInt(float v) { return SaturateToInt(std::floor(v)); }
    static int CeilToInt(float v) { return SaturateToInt(std::ceil(v)); }
    // Float to int without undefined behaviour: out-of-range values saturate, NaN gives 0.
    static int SaturateToInt(float v) {
        if (std::isnan(v)) return 0;
        // Compares with 2^31 because float cannot hold the largest int exactly.
        if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
        if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(v);
    }
};

}  // namespace Engine
