#include "engine/math/RandomGenerator.h"

#include <cmath>

namespace Engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

constexpr std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// Rejection sampling draws until a candidate lands inside the shape; each try succeeds with at least
// 30 % chance, so this cap is never reached in practice but keeps every call bounded.
constexpr int kMaxTries = 128;

}  // namespace

void RandomGenerator::InitState(int seed) {
    std::uint64_t x = static_cast<std::uint32_t>(seed);
    std::uint64_t a = SplitMix64(x), b = SplitMix64(x);
    state_.s = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
                static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    if ((state_.s[0] | state_.s[1] | state_.s[2] | state_.s[3]) == 0) state_.s[0] = 1;
}

void RandomGenerator::SetState(const State& s) {
    if ((s.s[0] | s.s[1] | s.s[2] | s.s[3]) == 0)
        InitState(0);
    else
        state_ = s;
}

std::uint32_t RandomGenerator::NextUInt() {
    auto& s = state_.s;
    const std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float RandomGenerator::value() {
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) {
    float v = value();
    if (v >= 1.0f) return max;
    float r = min + (max - min) * v;
    // Rounding may step one ulp past an end; keep the promise of [min, max].
    float lo = min < max ? min : max, hi = min < max ? max : min;
    return r < lo ? lo : (r > hi ? hi : r);
}

int RandomGenerator::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + Bounded(span));
}

std::uint32_t RandomGenerator::Bounded(std::uint32_t range) {
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * range;
    auto low = static_cast<std::uint32_t>(m);
    if (low < range) {
        std::uint32_t threshold = (0u - range) % range;
        // Rejects fewer than range / 2^32 of the draws: terminates after one or two rounds.
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * range;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

Vector3 RandomGenerator::insideUnitSphere() {
    Vector3 p;
    for (int i = 0; i < kMaxTries; ++i) {
        p = {Signed(), Signed(), Signed()};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
    return p.normalized();
}

Vector3 RandomGenerator::onUnitSphere() {
    for (int i = 0; i < kMaxTries; ++i) {
        Vector3 p{Signed(), Signed(), Signed()};
        float sq = p.sqrMagnitude();
        // Skip the tiny centre where normalising would amplify the 24-bit grid.
        if (sq <= 1.0f && sq > 1e-4f) return p / std::sqrt(sq);
    }
    return Vector3::up();
}

Vector2 RandomGenerator::insideUnitCircle() {
    Vector2 p;
    for (int i = 0; i < kMaxTries; ++i) {
        p = {Signed(), Signed()};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
    return p.normalized();
}

Quaternion RandomGenerator::rotation() {
    for (int i = 0; i < kMaxTries; ++i) {
        float x = Signed(), y = Signed(), z = Signed(), w = Signed();
        float sq = x * x + y * y + z * z + w * w;
        if (sq > 1e-4f) {
            float inv = 1.0f / std::sqrt(sq);
            return {x * inv, y * inv, z * inv, w * inv};
        }
    }
    return Quaternion::identity();
}

Quaternion RandomGenerator::rotationUniform() {
    // A uniform point of the 4-D ball, pushed to its surface, is a uniform unit quaternion.
    for (int i = 0; i < kMaxTries; ++i) {
        float x = Signed(), y = Signed(), z = Signed(), w = Signed();
        float sq = x * x + y * y + z * z + w * w;
        if (sq <= 1.0f && sq > 1e-4f) {
            float inv = 1.0f / std::sqrt(sq);
            return {x * inv, y * inv, z * inv, w * inv};
        }
    }
    return Quaternion::identity();
}

}  // namespace Engine
