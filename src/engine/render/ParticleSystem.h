#pragma once
// A particle emitter simulated on the CPU, once per frame in the render phase (before the cameras
// cull), from its own seeded random source, so a run repeats exactly. Game code may read and
// rewrite the particles every frame with GetParticles/SetParticles.
//
// States: stopped -> Play -> playing (emitting) -> the duration ends without loop, or Stop ->
// playing without emitting until the last particle dies -> stopped. Pause freezes everything.
// Emit(n) works in any state and lets those particles live out their lives.
// When it wakes, a system adds a ParticleSystemRenderer to its object if there is none; use
// renderer() to reach it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "engine/render/MinMaxCurve.h"

namespace Engine {

class MeshRenderer;
class ParticleSystemRenderer;

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
enum class ParticleSystemShapeType {
    Sphere = 0,
    Hemisphere = 2,
    Cone = 4,
    Box = 5,
    Circle = 10,
    Edge = 12,
    MeshRenderer = 13
};

class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float startLifetime = 1.0f;
        float remainingLifetime = 1.0f;
        float startSize = 1.0f;
        Color startColor = Color::white();
        float rotation = 0.0f;  // degrees
        float angularVelocity = 0.0f;
        std::uint32_t randomSeed = 0;

        float age() const { return startLifetime - remainingLifetime; }
    };

    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        MinMaxCurve startDelay = 0.0f;
        MinMaxCurve startLifetime = 5.0f;
        MinMaxCurve startSpeed = 5.0f;
        MinMaxCurve startSize = 1.0f;
        MinMaxCurve startRotation = 0.0f;  // degrees
        MinMaxGradient startColor = Color::white();
        float gravityModifier = 0.0f;  // times (0, -9.81, 0)
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        int maxParticles = 1000;
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    };

    struct Burst {
        float time = 0.0f;
        MinMaxCurve count = 30.0f;  // rounded; TwoConstants picks a count at random
        int cycleCount = 1;         // 0 repeats for ever
        float repeatInterval = 0.01f;
        float probability = 1.0f;

        Burst() = default;
        Burst(float t, int n) : time(t), count(static_cast<float>(n)) {}
        Burst(float t, int minCount, int maxCount)
            : time(t), count(static_cast<float>(minCount), static_cast<float>(maxCount)) {}
        Burst(float t, int n, int cycles, float interval)
            : time(t), count(static_cast<float>(n)), cycleCount(cycles), repeatInterval(interval) {}
    };

    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime = 10.0f;     // particles per second
        MinMaxCurve rateOverDistance = 0.0f;  // particles per metre the system moves
        std::vector<Burst> bursts;

        int burstCount() const { return static_cast<int>(bursts.size()); }
        // Grows the list as needed.
        void SetBurst(int index, const Burst& burst);
        Burst GetBurst(int index) const;
    };

    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 1.0f;
        float radiusThickness = 1.0f;    // 0 emits from the surface or edge, 1 from the whole volume
        float angle = 25.0f;             // cone opening, degrees
        float arc = 360.0f;              // degrees of a cone base or circle
        Vector3 scale = Vector3::one();  // box size
        Vector3 position;                // offset of the shape
        Vector3 rotation;                // Euler angles of the shape
        Ref<MeshRenderer> meshRenderer;  // for MeshRenderer: emits from its mesh's vertices
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;

    // With useAutoRandomSeed each restart draws a seed from the engine's random source (itself
    // seeded), else every restart replays randomSeed's sequence.
    bool useAutoRandomSeed = true;
    std::uint32_t randomSeed = 0;
    // Called when the system stops by itself with stopAction Callback.
    std::function<void()> onStopped;
    // Set by an owner for a system whose particles and play state nothing reads and that it never
    // stops: where no camera draws, the render system does not advance it, since the particles
    // would only be drawn. Leave it off where game code counts, reads or waits for particles, or
    // where a stop action matters.
    bool visualOnly = false;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits at once, up to maxParticles.
    void Emit(int count);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current loop.
    float time() const { return time_; }

    // Copies the live particles into `out` (resized) and returns their count.
    int GetParticles(std::vector<Particle>& out) const;
    // Copies at most `size` particles into `out` and returns how many.
    int GetParticles(Particle* out, int size) const;
    // Replaces the particles with the first `size` entries (all when negative), up to maxParticles;
    // entries whose remaining lifetime is zero or less are dropped.
    void SetParticles(const std::vector<Particle>& particles, int size = -1);
    const std::vector<Particle>& particles() const { return particles_; }

    ParticleSystemRenderer* renderer() const;
    // A particle's position in world space.
    Vector3 WorldPosition(const Particle& p) const;

    // One simulation step; the render system calls it every frame with the frame's scaled and
    // unscaled time. Tests may call it directly.
    void Advance(float deltaTime, float unscaledDeltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };

    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);
    void Restart();
    void EmitSegment(float from, float to);
    void EmitOne();
    void SampleShape(Vector3& position, Vector3& direction);
    void FinishStop();

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float rateAccumulator_ = 0.0f;
    float distanceAccumulator_ = 0.0f;
    Vector3 lastPosition_;
    bool hasLastPosition_ = false;
    std::vector<int> burstCyclesFired_;
    std::vector<Particle> particles_;
    RandomGenerator random_;
};

}  // namespace Engine
