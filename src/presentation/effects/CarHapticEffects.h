#pragma once
// Vibration that follows the driving. Every physics step a continuous pattern's level comes from
// boosting, curbs, drifting, dirt and leaving the track, and its frequency from the car's speed;
// one-shot clips mark landings and impacts (while the pattern runs, a short burst of it instead).
// The tuning and the player's switch are the registry's haptic settings. Sits on the car's object,
// so its collisions reach it directly.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/math/AnimationCurve.h"
#include "platform/HapticsLibrary.h"

namespace Pellucor::Quarnvane {

class DriftBoost;
class HapticFeedbackSettings;
namespace Game {
class CarController;
}

class CarHapticEffects : public Engine::Behaviour {
public:
    Engine::AnimationCurve driftAmplitudeCurve = Engine::AnimationCurve::Linear(0, 0, 1, 0.1f);
    Engine::AnimationCurve speedFactorCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve curbAmplitudeCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Platform::HapticClip landingDirtClip, landingAsphaltClip, lightImpactClip, mediumImpactClip,
        heavyImpactClip, curbingClip;
    Game::CarController* carController = nullptr;
    DriftBoost* driftBoost = nullptr;
    Engine::LayerMask ignoredLayerMask;
    bool isPlayingContinuousClip = false;
    bool isPlayingClip = false;
    float dirtStopwatch = 0.0f;
    float inAirTimer = 0.0f;
    float clipTimer = 0.0f;
    float boostTimer = 0.0f;
    float curbTimer = 0.0f;

    // The registry's haptic settings (a test may set its own).
    HapticFeedbackSettings* Settings() const;
    HapticFeedbackSettings* settingsOverride = nullptr;
    bool IsAdvancedHapticsSupported() const;

    void PlayHapticClip(const Platform::HapticClip& clip);
    void TriggerImpactEffect(const Engine::Collision& collision);
    void TriggerDynamicObstacleEffect() { PlayHapticClip(lightImpactClip); }

    // One physics step of the continuous pattern, `dt` seconds long.
    void UpdateContinuous(float dt);
    // One frame of the landing check.
    void UpdateLanding(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    static Platform::HapticsLibrary& Library() { return Platform::HapticsLibrary::Current(); }
};

}  // namespace Pellucor::Quarnvane
