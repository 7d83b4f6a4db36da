#pragma once
// Frame time as game code reads it. Scaled time drives gameplay, unscaled time what must run
// while paused, fixed time the physics step.
#include <cstdint>

namespace Engine {

struct TimeState {
    float deltaTime = 0.0f;          // scaled; the fixed step length inside fixed steps
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;                  // scaled seconds since start (fixed time in fixed steps)
    double unscaledTime = 0.0;          // real seconds at the start of this frame
    double fixedTime = 0.0;             // scaled seconds of simulated physics
    double realtimeSinceStartup = 0.0;  // straight from the clock
    std::uint64_t frameCount = 0;
    bool inFixedTimeStep = false;
    float frameDeltaTime = 0.0f;  // scaled delta of the frame, kept while deltaTime shows the fixed step
    double levelLoadTime = 0.0;   // scaled time at which the last single-mode scene load finished
};

// Static access to the current runtime's time.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static double time();
    // Scaled seconds since the last scene loaded in single mode (since start before any).
    static double timeSinceLevelLoad();
    static double unscaledTime();
    static double fixedTime();
    static double realtimeSinceStartup();
    static std::uint64_t frameCount();
    static bool inFixedTimeStep();
    // Negative scales read as 0 (paused); NaN and the infinities are refused with a warning.
    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float dt);
    // Device UTC time in microseconds since 1970 (from the engine clock).
    static std::int64_t UtcUnixMicros();
};

}  // namespace Engine
