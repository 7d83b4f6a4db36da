#pragma once
// Seedable random source: xoshiro128** seeded through SplitMix64. Integer arithmetic only, so a seed
// gives the same sequence on every platform and compiler; the float and vector helpers below use only
// + - * / and sqrt, which IEEE rounds the same everywhere.
#include <array>
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class RandomGenerator {
public:
    // Full generator state, for saving and restoring a sequence.
    struct State {
        std::array<std::uint32_t, 4> s{};
        bool operator==(const State&) const = default;
    };

    RandomGenerator() { InitState(0); }
    explicit RandomGenerator(int seed) { InitState(seed); }

    void InitState(int seed);
    State state() const { return state_; }
    // An all-zero state (which would only ever produce zeros) is replaced by the seed-0 state.
    void SetState(const State& s);

    // Next raw 32 bits.
    std::uint32_t NextUInt();
    // Uniform in [0, 1], both ends included (24-bit resolution).
    float value();
    // Uniform in [min, max], both ends included; the arguments may come in either order.
    float Range(float min, float max);
    // Uniform in [min, maxExclusive) without bias; min when maxExclusive <= min. Any int range works.
    int Range(int min, int maxExclusive);

    Vector3 insideUnitSphere();  // uniform in the ball of radius 1
    Vector3 onUnitSphere();      // uniform on its surface
    Vector2 insideUnitCircle();  // uniform in the disc of radius 1
    // Cheap random rotation (normalised point of a 4-D cube): all rotations occur, not evenly.
    Quaternion rotation();
    // Rotation uniformly distributed over all orientations.
    Quaternion rotationUniform();

private:
    // Uniform in [0, range) by Lemire's multiply-and-reject.
    std::uint32_t Bounded(std::uint32_t range);
    float Signed() { return value() * 2.0f - 1.0f; }  // [-1, 1]

    State state_;
};

}  // namespace Engine
