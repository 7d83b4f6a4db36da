#pragma once
// The process-wide random source. The game seeds it once at start-up (--seed N); everything that
// does not need its own stream draws from here. Main thread only, like the rest of the game loop.
#include "engine/math/RandomGenerator.h"

namespace Engine {

class Random {
public:
    // Seeded with 0 until InitState is called, so headless runs are repeatable by default.
    static RandomGenerator& Default();

    static void InitState(int seed) { Default().InitState(seed); }
    static RandomGenerator::State state() { return Default().state(); }
    static void SetState(const RandomGenerator::State& s) { Default().SetState(s); }

    static float value() { return Default().value(); }
    static float Range(float min, float max) { return Default().Range(min, max); }
    static int Range(int min, int maxExclusive) { return Default().Range(min, maxExclusive); }
    static Vector3 insideUnitSphere() { return Default().insideUnitSphere(); }
    static Vector3 onUnitSphere() { return Default().onUnitSphere(); }
    static Vector2 insideUnitCircle() { return Default().insideUnitCircle(); }
    static Quaternion rotation() { return Default().rotation(); }
    static Quaternion rotationUniform() { return Default().rotationUniform(); }
};

}  // namespace Engine
