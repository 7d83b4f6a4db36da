/*
 * Sends a burst or a timed stream of icons towards a target and pays out a held-back amount as
 * they land. Spawn and Emit first let HoldBack replace the pending delta, then start the particles
 * and work out the value of one icon. LateUpdate moves the icons and calls Arrived for each that
 * lands; once the system is empty and stopped, EndEffect drops the delta and runs the callback.
 * These steps share currencyDisplayDelta and particleValue, which is negative, so subtracting it
 * brings the delta back towards zero.
 */
#include "presentation/effects/CoinParticleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "hub/DV.h"
#include "hub/assets/Events/UI.h"
#include "ui/framework/events/MenuSoundEventChannel.h"

using Engine::Vector3;

using Pellucor::Quarnvane::DV;
namespace DVAssets = Pellucor::Quarnvane::DVAssets;
using Pellucor::Quarnvane::RoundHalfEven;
using Pellucor::Quarnvane::UI::MenuSoundID;

namespace {
constexpr double kSoundInterval = 0.1;  // at most one sound per 0.1 s of real time
}

void CoinParticleController::Awake() {
    particleSystem = GetComponent<Engine::ParticleSystem>();
}

int CoinParticleController::ParticleCount(int amount) {
    // From 40 up the count grows with the square root, so 140 gives 10 + 40 = 50 icons. The bound
    // also keeps the root's argument from going negative.
    if (amount > 39) return RoundHalfEven(std::sqrt(static_cast<float>(amount - 40)) + 40.0f);
    return amount / 2;
}

// Holds an amount back before its effect starts. The old delta is marked expired and its rest
// carried into the new one: with -30 still pending, an amount of 100 gives -130.
void CoinParticleController::PreregisterCurrencyAmountDelta(int amount) {
    preregisteredCurrencyDelta += amount;
    int r = 0;
    if (currencyDisplayDelta) {
        r = RoundHalfEven(currencyDisplayDelta->currentDelta);
        currencyDisplayDelta->hasExpired = true;
    }
    if (!topBar) return;
    currencyDisplayDelta = topBar->GenerateCurrencyDisplayDelta(r - amount, currency);
    topBar->RefreshWalletText();
}

void CoinParticleController::HoldBack(int amount) {
    // A preregistered amount is already part of the pending delta, so it is added back before
    // `amount` is taken off. After preregistering 100, holding back 100 gives 100 - 100 - 100 =
    // -100, the same as with no preregistration; otherwise it would count twice.
    int d = preregisteredCurrencyDelta - amount;
    preregisteredCurrencyDelta = 0;
    if (currencyDisplayDelta) {
        d += RoundHalfEven(currencyDisplayDelta->currentDelta);
        currencyDisplayDelta->hasExpired = true;
    }
    currencyDisplayDelta = topBar ? topBar->GenerateCurrencyDisplayDelta(d, currency) : nullptr;
}

void CoinParticleController::Spawn(int amount, bool useBigEmitter, float delay,
                                   std::function<void()> complete) {
    onComplete = std::move(complete);
    // Must come before the burst, which divides the new delta's initial amount among the icons.
    HoldBack(amount);
    int n = ParticleCount(amount);
    if (!useBigEmitter) {
        n = std::min(n, 20);
        transform()->SetLocalScale(originalScale * 1.75f);
    } else {
        transform()->SetLocalScale(originalScale);
    }
    spreadParticles = useBigEmitter;
    if (gameObject()->activeInHierarchy()) StartRoutine(EmitBurst(n, delay));
    if (topBar) topBar->RefreshWalletText();
    isPlaying = true;
}

Engine::Routine CoinParticleController::EmitBurst(int count, float delay) {
    if (delay > 0.0f) co_await Engine::Wait::RealSeconds(delay);
    if (playEmitSound) PlaySound(emitSound);
    if (!particleSystem) co_return;
    particleSystem->Emit(count);
    // Counted after emitting, so icons still in flight share the value too, just as the delta
    // includes what they had not delivered. A delta of -30 over 15 icons gives -2 each.
    const int alive = particleSystem->particleCount();
    particleValue = alive > 0 && currencyDisplayDelta
                        ? static_cast<float>(currencyDisplayDelta->initialDelta) / static_cast<float>(alive)
                        : 0.0f;
}

void CoinParticleController::Emit(int amount, float emitDuration, float delay, std::function<void()> complete,
                                  int particleLimit) {
    onComplete = std::move(complete);
    HoldBack(amount);
    const int twice = 2 * particleLimit;
    // With a limit of 20, an amount of 30 gives 15 icons worth 2 each. An amount of 400 gives 59,
    // which the minimum below cuts to 20 icons worth 20 each.
    const int n =
        amount < twice
            ? amount / 2
            : RoundHalfEven(std::sqrt(static_cast<float>(amount - twice)) + static_cast<float>(twice));
    transform()->SetLocalScale(originalScale * 1.75f);
    spreadParticles = false;
    if (gameObject()->activeInHierarchy() && particleSystem) {
        const int m = std::min(n, particleLimit);
        particleSystem->main.maxParticles = std::max(m, 0);
        particleSystem->main.duration = emitDuration;
        particleSystem->main.loop = false;
        particleSystem->main.startDelay = delay;
        particleSystem->emission.rateOverTime =
            emitDuration > 0.0f ? static_cast<float>(m) / emitDuration : 0.0f;
        particleSystem->Play();
        // With no icon to divide by, the whole amount becomes the value of one.
        particleValue =
            m < 1 ? -static_cast<float>(amount) : -static_cast<float>(amount) / static_cast<float>(m);
        if (playEmitSound) PlaySound(emitSound);
    }
    if (topBar) topBar->RefreshWalletText();
    isPlaying = true;
}

void CoinParticleController::ClearParticles() {
    if (!particleSystem) return;
    // The flag makes the bar drop its own reference on the refresh below; resetting the pointer
    // here releases just this one.
    if (currencyDisplayDelta) currencyDisplayDelta->hasExpired = true;
    currencyDisplayDelta.reset();
    if (topBar) topBar->RefreshWalletText();
    preregisteredCurrencyDelta = 0;
    particleSystem->SetParticles({}, 0);
    // Stops a burst that is still waiting out its delay. The callback is not run here: isPlaying
    // stays set, and LateUpdate ends the effect when it finds the system empty and stopped.
    StopAllRoutines();
}

void CoinParticleController::Update() {
    if (targetTransform) targetTransform->SetLocalScale(Vector3::one() * targetScale);
    // The target's pulse shrinks by 5 per second, so from 1.5 it is back to 1 after 0.1 s.
    targetScale = std::max(1.0f, targetScale - 5.0f * Engine::Time::deltaTime());
}

void CoinParticleController::EndEffect() {
    prevAliveParticles = 0;
    isPlaying = false;
    if (currencyDisplayDelta) currencyDisplayDelta->hasExpired = true;
    currencyDisplayDelta.reset();
    if (topBar) topBar->RefreshWalletText();
    // The callback is moved out and the state cleared before the call, so it can start the next
    // effect without having its new callback overwritten.
    if (auto complete = std::move(onComplete)) {
        onComplete = nullptr;
        complete();
    }
}

void CoinParticleController::Arrived() {
    if (currencyDisplayDelta) currencyDisplayDelta->Modify(-particleValue);
    if (topBar) topBar->RefreshWalletText();
    if (onParticleExpired) onParticleExpired(-particleValue);
    if (playParticleExpiredSound) PlaySound(particleExpiredSound);
}

void CoinParticleController::PlaySound(MenuSoundID sound) {
    const double now = Engine::Time::realtimeSinceStartup();
    // Emit and arrival sounds share this limit, so one can silence the other. A negative time
    // means that none has played yet.
    if (lastSoundTime >= 0.0 && now - lastSoundTime <= kSoundInterval) return;
    lastSoundTime = now;
    if (auto* channel = DVAssets::MenuSoundEventChannel()) channel->RaiseEvent(sound, 0.0f);
}

void CoinParticleController::LateUpdate() {
    if (!particleSystem) return;
    // The working copies grow only with the emitter's maximum.
    const auto capacity = static_cast<std::size_t>(std::max(particleSystem->main.maxParticles, 0));
    if (particles.capacity() < capacity) particles.reserve(capacity);
    if (aliveParticles.capacity() < capacity) aliveParticles.reserve(capacity);
    const int c = particleSystem->GetParticles(particles);
    // The fewer icons are left, the faster they fly: at 10 of them crowd is 0.8 and b is 0.512,
    // about half as fast again; from 50 up b is 0.
    const float crowd = 1.0f - std::clamp(static_cast<float>(c) / 50.0f, 0.0f, 1.0f);
    const float b = crowd * crowd * crowd;

    if (c == 0 && !particleSystem->isPlaying()) {
        if (isPlaying) EndEffect();
        return;
    }
    const float dt = Engine::Time::deltaTime();
    const Vector3 own = transform()->position();
    // The target is taken at the emitter's own depth, so its z does not pull the icons out of
    // their plane.
    const Vector3 target =
        targetTransform ? Vector3{targetTransform->position().x, targetTransform->position().y, own.z} : own;
    // Particles live in the emitter's space: positions relative to it are turned into world space
    // for the homing and back again.
    const bool world = particleSystem->main.simulationSpace == Engine::ParticleSystemSimulationSpace::World;
    Engine::Transform* self = transform();
    aliveParticles.clear();
    for (int i = 0; i < c; ++i) {
        Engine::ParticleSystem::Particle& p = particles[static_cast<std::size_t>(i)];
        if (p.remainingLifetime <= 0.0f) continue;
        Vector3 position = world ? p.position : self->TransformPoint(p.position);
        const Vector3 d = target - position;
        const float dist = d.magnitude();
        if (dist < targetRadius) {
            // A pulse still running is not restarted by further landings.
            if (targetScale <= 1.0f) targetScale = 1.5f;
            p.remainingLifetime = 0.0f;
            // Taking the landed icon off the old count keeps it from hiding a new one: with 10
            // before, one landing and one emitted, 10 is compared with 9.
            prevAliveParticles = std::max(0, prevAliveParticles - 1);
            Arrived();
            continue;
        }
        const float e = spreadParticles ? 0.0f : 0.5f;
        // Icons set off one after another by index. With the default delays and no spreading,
        // number 0 of 10 waits 0.2 s and number 5 waits 0.2 + 0.5 × 1.3 = 0.85 s.
        const float h = minDelay + std::clamp(static_cast<float>(i) / static_cast<float>(c), 0.0f, 1.0f) *
                                       (maxDelay + e - minDelay);
        const float age = p.age();
        if (age > h) {
            const float a = std::clamp((age - h) / accelerationTime, 0.0f, 1.0f);
            // Speed grows with the square of a, and the step is capped at the distance left so
            // that the icon cannot overshoot.
            const float step = std::clamp(dt * (1.0f + b) * speed * a * a, 0.0f, dist);
            position = position + d / dist * step;
            // Within 120 units the size is multiplied by dist / 120 on each frame, so the
            // shrinking compounds.
            p.startSize = p.startSize * std::min(dist / 120.0f, 1.0f);
        } else if (spreadParticles) {
            // Until its delay is over, a spreading icon drifts away from the emitter, more slowly
            // as its age nears h.
            const float f = h > 0.0f ? std::clamp(1.0f - age / h, 0.0f, 1.0f) : 0.0f;
            const Vector3 out = position - own;
            position = position + Vector3{out.x, out.y, 0.0f} * (driftSpeed * f * dt);
        }
        p.position = world ? position : self->InverseTransformPoint(position);
        aliveParticles.push_back(p);
    }
    // Landed icons were left out of the list, so writing it back removes them.
    particleSystem->SetParticles(aliveParticles);
    const int alive = static_cast<int>(aliveParticles.size());
    // Runs at most once per frame, however many icons have appeared.
    if (alive > prevAliveParticles && onParticleEmitted) onParticleEmitted(particleValue);
    prevAliveParticles = alive;
}
