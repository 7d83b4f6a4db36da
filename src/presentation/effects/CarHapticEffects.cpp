/*
 * Drives the device's vibration from the car's motion, landings and collisions. UpdateContinuous
 * works out one amplitude per physics step and keeps a looping vibration at that level, while
 * landings and impacts go through PlayHapticClip. The two share isPlayingContinuousClip and
 * clipTimer: while the loop runs, a clip is not played but raises the loop to a fixed amplitude
 * for a short time.
 */
#include "presentation/effects/CarHapticEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "hub/assets/HapticFeedback.h"
#include "platform/DevicePlatform.h"
#include "presentation/effects/HapticFeedbackSettings.h"
#include "presentation/effects/ImpactStrength.h"
#include "race/car/CarController.h"
#include "race/car/DriftBoost.h"
#include "race/flow/RaceProgress.h"

namespace Pellucor::Quarnvane {

using Game::SurfaceType;

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

// An override wins over the shared asset. The result can be null, so callers check it.
HapticFeedbackSettings* CarHapticEffects::Settings() const {
    return settingsOverride ? settingsOverride : DVAssets::HapticFeedbackSettings();
}

// The library must initialize even when the settings force the advanced mode.
bool CarHapticEffects::IsAdvancedHapticsSupported() const {
    if (!Library().Initialize()) return false;
    const HapticFeedbackSettings* s = Settings();
    return Platform::Device::platform() == Platform::DevicePlatform::IPhone ||
           (s && s->forceEnableAdvancedMode);
}

void CarHapticEffects::Awake() {
    carController = GetComponent<Game::CarController>();
    driftBoost = GetComponent<DriftBoost>();
    if (carController) carController->hapticEffects = this;
    ignoredLayerMask = Engine::LayerMask::GetMask({"Track", "Terrain"});
    // Curves and clips are taken once here, while the plain numbers are read through Settings() at
    // each step. An override set after Awake therefore changes only the numbers.
    if (const HapticFeedbackSettings* s = Settings()) {
        driftAmplitudeCurve = s->driftAmplitudeCurve;
        speedFactorCurve = s->speedFactorCurve;
        curbAmplitudeCurve = s->curbAmplitudeCurve;
        landingDirtClip = s->landingDirtClip;
        landingAsphaltClip = s->landingAsphaltClip;
        lightImpactClip = s->lightImpactClip;
        mediumImpactClip = s->mediumImpactClip;
        heavyImpactClip = s->heavyImpactClip;
        curbingClip = s->curbingClip;
    }
}

void CarHapticEffects::OnEnable() {
    Library().onPlaybackStopped = [] {};
}

void CarHapticEffects::OnDisable() {
    Library().onPlaybackStopped = nullptr;
    Library().Stop();
    isPlayingContinuousClip = false;
}

void CarHapticEffects::FixedUpdate() {
    UpdateContinuous(Engine::Time::fixedDeltaTime());
}

void CarHapticEffects::Update() {
    UpdateLanding(Engine::Time::deltaTime());
}

void CarHapticEffects::OnCollisionEnter(const Engine::Collision& collision) {
    TriggerImpactEffect(collision);
}

// Playing a clip directly would replace the running loop, so in that case only the timer is set
// and UpdateContinuous does the rest. Otherwise looping is turned off first, as the continuous
// vibration leaves it on.
void CarHapticEffects::PlayHapticClip(const Platform::HapticClip& clip) {
    isPlayingClip = true;
    const HapticFeedbackSettings* s = Settings();
    if (!s) return;
    if (isPlayingContinuousClip) {
        clipTimer = s->clipDuration;
    } else if (clip.exists() && s->useHapticFeedback) {
        Library().SetLooping(false);
        Library().PlayClip(clip);
    }
}

// Uses the same limits of 5 and 18 as CarEffectSpawner, but the clips are named one step lower:
// medium sparks go with the light clip, heavy ones with the medium clip.
void CarHapticEffects::TriggerImpactEffect(const Engine::Collision& collision) {
    const Engine::Collider* other = collision.collider.get();
    if (other && ignoredLayerMask.Contains(other->gameObject()->layer())) return;
    const float s = ImpactStrength(collision);
    if (s > 5.0f && s < 18.0f)
        PlayHapticClip(lightImpactClip);
    else if (s > 18.0f)
        PlayHapticClip(mediumImpactClip);
}

void CarHapticEffects::UpdateContinuous(float dt) {
    Platform::HapticsLibrary& library = Library();
    const HapticFeedbackSettings* s = Settings();
    const Game::CarController* car = carController;
    const bool finished = car && car->raceProgress && car->raceProgress->hasFinished();
    if (!s || !s->useHapticFeedback || !IsAdvancedHapticsSupported() || !car || finished) {
        library.SetHapticsActive(false);
        // Cleared so that the loop is started anew once the conditions hold again.
        isPlayingContinuousClip = false;
        return;
    }
    if (!library.hapticsActive()) library.SetHapticsActive(true);

    // The stopwatch is zeroed first and restored only in the dirt branch, so leaving dirt or
    // slowing below minSpeedFactor restarts the wait.
    const float p = dirtStopwatch;
    dirtStopwatch = 0.0f;
    const float f = s->debug.speedFactor > 0.0f ? s->debug.speedFactor : car->speedFactor;
    float a = 0.0f;
    if (f >= s->minSpeedFactor) {
        // Boost ramp: up while boosting, down from at most the ramp-down time otherwise.
        float rampTime;
        if ((driftBoost && driftBoost->boostVisualEffect > 0.0f) || s->debug.isBoosting) {
            // The timer keeps falling below zero while there is no boost, so it is lifted to zero
            // first. With a ramp-up time of 0.5, a boost is at half strength after 0.25 seconds.
            boostTimer = std::max(boostTimer, 0.0f) + dt;
            rampTime = s->boostRampUpTime;
        } else {
            boostTimer = std::min(boostTimer, s->boostRampDownTime) - dt;
            rampTime = s->boostRampDownTime;
        }
        const float r = rampTime > 0.0f ? Clamp01(boostTimer / rampTime) : 0.0f;

        if (car->isOnCurb || s->debug.isOnCurb) {
            const float phase = curbTimer + f * s->curbFrequency * dt;
            // Keeps only the fraction, so the curve is read from 0 up to 1 over and over: 0.9 plus
            // a step of 0.2 continues at 0.1.
            curbTimer = phase - std::floor(phase);
            a = curbAmplitudeCurve.Evaluate(curbTimer) * s->curbPower;
        }
        const float drift = s->debug.driftFactor > 0.0f ? s->debug.driftFactor : std::fabs(car->driftFactor);
        a += r * s->boostPower + s->driftAmplitude * driftAmplitudeCurve.Evaluate(drift);

        if (car->currentSurfaceType == SurfaceType::Dirt) {
            dirtStopwatch = p + dt;
            if (dirtStopwatch >= s->secondsBeforeStartingContinuousVibration) a *= s->onDirtMultiplier;
        }
        // Replaces the sum built so far, so curb, boost and drift do not count off the track.
        if (car->isGrounded && !car->isOnTrack) a = s->offTrackAmplitude * car->speedFactor;
    }

    clipTimer -= dt;
    // Stands outside the speed check, so an impact is felt even in a slow car. With a duration of
    // 0.05 and dt 0.02 it holds for two steps.
    if (clipTimer > 0.0f) a = s->clipAmplitude;

    if (a <= 0.0f) {
        if (isPlayingContinuousClip) {
            library.Stop();
            isPlayingContinuousClip = false;
        }
        return;
    }
    a = std::min(a, 1.0f);
    if (!isPlayingContinuousClip) {
        library.SetNoFallback();
        library.PlayConstant(a, f, s->loopDuration);
        library.SetLooping(true);
        isPlayingContinuousClip = true;
    }
    // Read before SetLevel, or the comparison below would find no change.
    const float previous = library.level();
    library.SetLevel(a);
    library.SetFrequencyShift(f);
    if (s->debug.callPlayOnAmplitudeChange && std::fabs(a - previous) > s->debug.minAmplitudeChange)
        library.Play();
}

// Times the jump like the particle spawner does, but with a fixed 0.3 seconds. Anything off the
// track lands with the dirt clip, whatever its surface.
void CarHapticEffects::UpdateLanding(float dt) {
    isPlayingClip = false;
    const Game::CarController* car = carController;
    if (!car) return;
    if (!car->isGrounded && car->EnablePhysics()) {
        inAirTimer += dt;
        return;
    }
    if (inAirTimer > 0.3f) {
        if (car->currentSurfaceType == SurfaceType::Dirt || !car->isOnTrack)
            PlayHapticClip(landingDirtClip);
        else
            PlayHapticClip(landingAsphaltClip);
    }
    inAirTimer = 0.0f;
}

}  // namespace Pellucor::Quarnvane
