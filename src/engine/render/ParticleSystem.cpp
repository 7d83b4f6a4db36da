/*
 * Steps a CPU particle emitter: live particles are aged and moved first, then new ones are spawned
 * for elapsed time, bursts and distance travelled. Advance cuts a step at loop ends and passes
 * each piece to EmitSegment, which calls EmitOne for the particles due; EmitOne gets its point and
 * direction from SampleShape. Spawning draws from random_, so the number and order of draws shape
 * what follows. Playing with emitting_ off means the last particles are dying out, after which
 * FinishStop runs the stop action.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

namespace {
// Keeps divisions by the duration finite and limits the loops in one step: a 1 s step holds about
// 20 at most.
constexpr float kMinDuration = 0.05f;
// Makes a zero or negative repeat interval still move each burst cycle forward in time.
constexpr float kMinRepeatInterval = 0.0001f;
constexpr int kMaxStepsPerFrame = 10000;  // bounds the work of a huge frame time or a tiny interval
const Vector3 kGravity{0.0f, -9.81f, 0.0f};

// How far out a volume point lies: 1 on the surface, spread inwards with the thickness.
float RadialFraction(float u, float thickness, float dims) {
    thickness = Mathf::Clamp01(thickness);
    // The root evens out the density: with thickness 1 and dims 2, u = 0.25 gives 0.5, so a
    // quarter of the points fall within half the radius, which is a quarter of the disc's area.
    return 1.0f - thickness + thickness * std::pow(Mathf::Clamp01(u), 1.0f / dims);
}

int WholeCount(float v) {
    // Written as a negation so that NaN gives 0 too.
    if (!(v > 0.0f)) return 0;
    return Mathf::RoundToInt(std::min(v, 1e6f));
}
}  // namespace

void ParticleSystem::EmissionModule::SetBurst(int index, const Burst& burst) {
    if (index < 0 || index > 1023) return;
    // Gaps are filled with default bursts, which emit 30 particles at time 0: setting index 2 on
    // an empty list also creates bursts 0 and 1 like that.
    if (static_cast<size_t>(index) >= bursts.size()) bursts.resize(static_cast<size_t>(index) + 1);
    bursts[static_cast<size_t>(index)] = burst;
}

ParticleSystem::Burst ParticleSystem::EmissionModule::GetBurst(int index) const {
    // A bad index returns a default burst with a count of 30, so check burstCount() to learn
    // whether an entry exists.
    if (index < 0 || static_cast<size_t>(index) >= bursts.size()) return {};
    return bursts[static_cast<size_t>(index)];
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        // Resuming keeps the clock, the accumulators and emitting_, so a system paused while dying
        // out goes on dying out.
        if (ps.state_ == State::Paused) {
            ps.state_ = State::Playing;
            return;
        }
        // A repeated Play does not rewind a running loop. A system that is only dying out does
        // restart, and keeps its live particles.
        if (ps.state_ == State::Playing && ps.emitting_) return;
        ps.Restart();
    });
}

void ParticleSystem::Restart() {
    // Seeds only from the stopped state; a restart while particles are still dying carries on the
    // current random sequence.
    if (state_ == State::Stopped) {
        int seed =
            useAutoRandomSeed ? static_cast<int>(Random::Default().NextUInt()) : static_cast<int>(randomSeed);
        random_.InitState(seed);
    }
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0.0f;
    rateAccumulator_ = 0.0f;
    distanceAccumulator_ = 0.0f;
    burstCyclesFired_.assign(emission.bursts.size(), 0);
    delayLeft_ = std::max(0.0f, main.startDelay.Evaluate(0.0f, random_.value()));
    // Forgets the old position, so that a move made while stopped does not count towards
    // rateOverDistance.
    hasLastPosition_ = false;
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        // Comes before the stopped check, so particles put into a stopped system by SetParticles
        // are cleared as well.
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.particles_.clear();
        if (ps.state_ == State::Stopped) return;
        ps.emitting_ = false;
        ps.state_ = State::Playing;  // a paused system stops too
        // With nothing left to die out, the stop action runs inside this call; otherwise Advance
        // triggers it later.
        if (ps.particles_.empty()) ps.FinishStop();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Playing) ps.state_ = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    // Leaves the play state alone; a system that was dying out finishes in its next non-zero step.
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    // Playing without emitting lets Advance age these particles and then run the stop action. A
    // paused system stays paused, so its new particles wait for Play.
    if (state_ == State::Stopped) {
        state_ = State::Playing;
        emitting_ = false;
    }
    count = std::min(count, std::max(0, main.maxParticles));
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::FinishStop() {
    // The state is settled before the action runs, so onStopped sees a stopped system and may call
    // Play on it.
    state_ = State::Stopped;
    emitting_ = false;
    time_ = 0.0f;
    switch (main.stopAction) {
        case ParticleSystemStopAction::Disable:
            if (gameObject()) gameObject()->SetActive(false);
            break;
        case ParticleSystemStopAction::Destroy:
            if (gameObject()) Destroy(gameObject());
            break;
        case ParticleSystemStopAction::Callback:
            if (onStopped) onStopped();
            break;
        case ParticleSystemStopAction::None:
            break;
    }
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = particles_;
    return static_cast<int>(out.size());
}

int ParticleSystem::GetParticles(Particle* out, int size) const {
    if (!out || size <= 0) return 0;
    int n = std::min(size, particleCount());
    std::copy_n(particles_.begin(), n, out);
    return n;
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int size) {
    size_t n = size < 0 ? particles.size() : std::min(particles.size(), static_cast<size_t>(size));
    // The cap applies before dead entries are dropped, so they use up room: with maxParticles 3,
    // one dead entry followed by three live ones leaves two.
    n = std::min(n, static_cast<size_t>(std::max(0, main.maxParticles)));
    particles_.assign(particles.begin(), particles.begin() + static_cast<long>(n));
    std::erase_if(particles_, [](const Particle& p) { return !(p.remainingLifetime > 0.0f); });
}

ParticleSystemRenderer* ParticleSystem::renderer() const {
    return gameObject() ? GetComponent<ParticleSystemRenderer>() : nullptr;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::World || !transform()) return p.position;
    return transform()->TransformPoint(p.position);
}

void ParticleSystem::SampleShape(Vector3& position, Vector3& direction) {
    // The result is in the system's local space. These defaults stand when the shape is disabled.
    position = Vector3::zero();
    direction = Vector3::forward();
    if (!shape.enabled) return;
    float u1 = random_.value(), u2 = random_.value(), u3 = random_.value();
    float arc = Mathf::Clamp(shape.arc, 0.0f, 360.0f) * Mathf::Deg2Rad;
    float r = std::max(0.0f, shape.radius);
    switch (shape.shapeType) {
        case ParticleSystemShapeType::Sphere:
        case ParticleSystemShapeType::Hemisphere: {
            direction = random_.onUnitSphere();
            // Folds the rear half over, so directions never point towards negative z.
            if (shape.shapeType == ParticleSystemShapeType::Hemisphere) direction.z = std::fabs(direction.z);
            position = direction * (r * RadialFraction(u1, shape.radiusThickness, 3.0f));
            break;
        }
        case ParticleSystemShapeType::Cone: {
            float phi = u1 * arc;
            float fraction = RadialFraction(u2, shape.radiusThickness, 2.0f);
            // Tilt is measured from the z axis: with angle 25 and a non-zero radius, a point
            // halfway out leans 12.5 degrees and one on the rim 25.
            float maxTilt = Mathf::Clamp(shape.angle, 0.0f, 90.0f) * Mathf::Deg2Rad;
            // Points further out lean further out; a point source spreads over the whole cone.
            float tilt = maxTilt * (r > 1e-5f ? fraction : std::sqrt(u3));
            position = Vector3{std::cos(phi), std::sin(phi), 0.0f} * (r * fraction);
            direction = {std::cos(phi) * std::sin(tilt), std::sin(phi) * std::sin(tilt), std::cos(tilt)};
            break;
        }
        case ParticleSystemShapeType::Box:
            // Centred on the origin: scale.x = 4 gives x from -2 to 2. The direction stays
            // forward.
            position = {(u1 - 0.5f) * shape.scale.x, (u2 - 0.5f) * shape.scale.y,
                        (u3 - 0.5f) * shape.scale.z};
            break;
        case ParticleSystemShapeType::Circle: {
            float phi = u1 * arc;
            direction = {std::cos(phi), std::sin(phi), 0.0f};
            position = direction * (r * RadialFraction(u2, shape.radiusThickness, 2.0f));
            break;
        }
        case ParticleSystemShapeType::Edge:
            position = {(u1 * 2.0f - 1.0f) * r, 0.0f, 0.0f};
            direction = Vector3::up();
            break;
        case ParticleSystemShapeType::MeshRenderer: {
            MeshRenderer* mr = shape.meshRenderer.get();
            const Mesh* mesh = mr ? mr->meshForDraw() : nullptr;
            // Without usable vertices the particle starts at the system's origin, heading forward.
            if (!mesh || mesh->vertices.empty() || !transform()) return;
            int i = random_.Range(0, static_cast<int>(mesh->vertices.size()));
            Transform* mt = mr->transform();
            Vector3 world = mt->TransformPoint(mesh->vertices[static_cast<size_t>(i)]);
            // Normals are used only if there is one per vertex; otherwise the direction runs from
            // the centre of the bounds through the vertex.
            Vector3 normal = mesh->normals.size() == mesh->vertices.size()
                                 ? mt->TransformDirection(mesh->normals[static_cast<size_t>(i)])
                                 : (world - mr->bounds().center).normalized();
            // A vertex right at the centre gives no direction, and a zero one would leave the
            // particle without speed.
            if (normal.sqrMagnitude() < 1e-10f) normal = Vector3::up();
            // Back into this system's frame, like the other shapes.
            position = transform()->InverseTransformPoint(world);
            direction = transform()->InverseTransformDirection(normal).normalized();
            // Skips the shape's offset and rotation, since the mesh's own transform has already
            // placed the point.
            return;
        }
    }
    // Rotates about the shape's own origin first, then offsets, so the offset itself is not
    // turned.
    Quaternion q = Quaternion::Euler(shape.rotation);
    position = shape.position + q * position;
    direction = q * direction;
}

void ParticleSystem::EmitOne() {
    if (particleCount() >= main.maxParticles) return;
    float dur = std::max(main.duration, kMinDuration);
    // time_ moves on only after EmitSegment returns, so particles of one segment share this t: at
    // 1.25 s of a 5 s duration the curves are read at 0.25.
    float t = Mathf::Clamp01(time_ / dur);
    Vector3 pos, dir;
    SampleShape(pos, dir);
    // Draw every random value whatever the modes, so changing one setting keeps the others' sequence.
    float rLife = random_.value(), rSpeed = random_.value(), rSize = random_.value(),
          rColor = random_.value(), rRot = random_.value();
    Particle p;
    p.startLifetime = main.startLifetime.Evaluate(t, rLife);
    p.remainingLifetime = p.startLifetime;
    float speed = main.startSpeed.Evaluate(t, rSpeed);
    p.startSize = main.startSize.Evaluate(t, rSize);
    p.startColor = main.startColor.Evaluate(t, rColor);
    p.rotation = main.startRotation.Evaluate(t, rRot);
    p.randomSeed = random_.NextUInt();
    // Checked after the last draw, so a particle rejected for its lifetime uses as many random
    // values as one that is kept.
    if (!(p.startLifetime > 0.0f)) return;
    // World particles are converted once, at birth, and do not follow the system afterwards; local
    // ones stay relative to it.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World && transform()) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::EmitSegment(float from, float to) {
    float dur = std::max(main.duration, kMinDuration);
    // Takes a random value for each segment even when the rate is constant, so the way time is cut
    // into steps affects the sequence.
    float rate = std::max(0.0f, emission.rateOverTime.Evaluate(Mathf::Clamp01(from / dur), random_.value()));
    // Carries fractions between segments: at 10 per second and 0.016 s steps each adds 0.16, so
    // the seventh reaches 1.12, emits one particle and keeps 0.12.
    rateAccumulator_ += rate * (to - from);
    // The small bias lets a sum that rounding left just under a whole number count as whole; the
    // cap keeps the conversion within int range.
    int n = static_cast<int>(std::floor(std::min(rateAccumulator_ + 1e-4f, 1e6f)));
    if (n > 0) {
        rateAccumulator_ = std::max(0.0f, rateAccumulator_ - static_cast<float>(n));
        // Particles that find no room are lost, not owed, as the accumulator has already been
        // reduced.
        for (int i = 0; i < n && particleCount() < main.maxParticles; ++i) EmitOne();
    }
    // Bursts may be added or removed during play; new entries start with no cycles fired.
    if (burstCyclesFired_.size() != emission.bursts.size())
        burstCyclesFired_.resize(emission.bursts.size(), 0);
    for (size_t b = 0; b < emission.bursts.size(); ++b) {
        const Burst& burst = emission.bursts[b];
        int& fired = burstCyclesFired_[b];
        float interval = std::max(burst.repeatInterval, kMinRepeatInterval);
        for (int guard = 0; guard < kMaxStepsPerFrame; ++guard) {
            if (burst.cycleCount > 0 && fired >= burst.cycleCount) break;
            // With time 1, interval 0.5 and three cycles, this gives 1, 1.5 and 2. A time already
            // past still fires, while cycles due at or after the loop's end are dropped.
            float at = burst.time + static_cast<float>(fired) * interval;
            if (at >= to || at >= dur) break;
            // Counted before the probability test, so a failed roll uses up its cycle; both random
            // values are drawn either way.
            ++fired;
            float roll = random_.value();
            int count = WholeCount(burst.count.Evaluate(Mathf::Clamp01(at / dur), random_.value()));
            if (roll > burst.probability) continue;
            for (int i = 0; i < count && particleCount() < main.maxParticles; ++i) EmitOne();
        }
    }
}

void ParticleSystem::Advance(float deltaTime, float unscaledDeltaTime) {
    if (state_ != State::Playing) return;
    float step =
        (main.useUnscaledTime ? unscaledDeltaTime : deltaTime) * std::max(0.0f, main.simulationSpeed);
    // Skipped steps leave lastPosition_ alone, so movement made meanwhile is measured by the next
    // real step.
    if (!(step > 0.0f)) return;

    // Runs before emission, so particles born in this step keep their full lifetime and their
    // starting point.
    if (!particles_.empty()) {
        Vector3 gravity = kGravity * main.gravityModifier;
        // Local velocities need gravity in the system's frame, or a tilted system's particles
        // would fall sideways.
        if (main.simulationSpace == ParticleSystemSimulationSpace::Local && transform())
            gravity = transform()->InverseTransformDirection(gravity);
        for (Particle& p : particles_) {
            p.remainingLifetime -= step;
            p.velocity += gravity * step;
            p.position += p.velocity * step;
            p.rotation += p.angularVelocity * step;
        }
        std::erase_if(particles_, [](const Particle& p) { return !(p.remainingLifetime > 0.0f); });
    }

    Vector3 here = transform() ? transform()->position() : Vector3::zero();
    if (emitting_) {
        float left = step;
        // The delay eats into the step first: a 0.1 s step with 0.03 s of delay left emits for
        // 0.07 s.
        if (delayLeft_ > 0.0f) {
            float used = std::min(delayLeft_, left);
            delayLeft_ -= used;
            left -= used;
        }
        const float dur = std::max(main.duration, kMinDuration);
        if (left > 0.0f && emission.enabled && hasLastPosition_) {
            // A fixed 0.5 stands in for the random value, so distance emission draws nothing here.
            float rate =
                std::max(0.0f, emission.rateOverDistance.Evaluate(Mathf::Clamp01(time_ / dur), 0.5f));
            distanceAccumulator_ += rate * Vector3::Distance(lastPosition_, here);
        }
        // Splits the step at loop ends: with a duration of 5, time_ 4.9 and 0.3 s left, it emits
        // for 4.9 to 5 and then, if looping, for 0 to 0.2.
        for (int guard = 0; guard < kMaxStepsPerFrame && left > 0.0f && emitting_; ++guard) {
            float end = std::min(time_ + left, dur);
            float used = end - time_;
            if (emission.enabled) EmitSegment(time_, end);
            left -= used;
            time_ = end;
            if (time_ >= dur - 1e-6f) {
                if (main.loop) {
                    time_ = 0.0f;
                    burstCyclesFired_.assign(emission.bursts.size(), 0);
                } else {
                    time_ = dur;
                    emitting_ = false;
                }
            } else if (used <= 0.0f) {
                // The remainder is too small to change time_, so further rounds would make no
                // progress.
                break;
            }
        }
        // Still runs in the step where a non-looping system reaches its end, so the distance
        // covered up to then counts.
        int n = static_cast<int>(std::floor(std::min(distanceAccumulator_ + 1e-4f, 1e6f)));
        if (n > 0) {
            distanceAccumulator_ = std::max(0.0f, distanceAccumulator_ - static_cast<float>(n));
            for (int i = 0; i < n && particleCount() < main.maxParticles; ++i) EmitOne();
        }
    }
    lastPosition_ = here;
    hasLastPosition_ = true;
    // Kept last because the stop action may disable, destroy or restart this system.
    if (!emitting_ && particles_.empty()) FinishStop();
}

void ParticleSystem::Awake() {
    if (!GetComponent<ParticleSystemRenderer>()) gameObject()->AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::OnEnable() {
    RenderSystem::Get().Register(this);
    // Starts this system alone; child systems follow their own playOnAwake.
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Unregister(this);
    // Switching the object off drops the particles without a stop action; it plays afresh when shown.
    particles_.clear();
    // Being stopped makes the next Play seed the random source again.
    state_ = State::Stopped;
    emitting_ = false;
    time_ = 0.0f;
}

}  // namespace Engine
