#pragma once
// Gold, gem or experience icons that fly from a reward into the top bar's counter. The wallet has
// already changed: the emitter holds the displayed amount back with a pending delta and hands it
// out particle by particle as the icons land; the effect ends when the last particle has gone.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "presentation/effects/CurrencyDisplayDelta.h"
#include "ui/framework/MenuSoundID.h"

namespace Engine {
class Transform;
}

class CoinParticleController : public Engine::Behaviour {
public:
    Engine::Transform* targetTransform = nullptr;
    float speed = 600.0f;
    float driftSpeed = 200.0f;
    float minDelay = 0.2f;
    float maxDelay = 1.0f;
    float accelerationTime = 3.0f;
    bool spreadParticles = false;
    float targetRadius = 3.0f;
    Engine::Vector3 originalScale = Engine::Vector3::one();
    Pellucor::Quarnvane::Currency currency = Pellucor::Quarnvane::Currency::GOLD;
    Pellucor::Quarnvane::CurrencyDisplayBar* topBar = nullptr;
    std::function<void(float)> onParticleEmitted;  // argument: value per particle
    std::function<void(float)> onParticleExpired;  // argument: amount delivered
    bool playEmitSound = false;
    Pellucor::Quarnvane::UI::MenuSoundID emitSound = Pellucor::Quarnvane::UI::MenuSoundID::TAP_CLICK;
    bool playParticleExpiredSound = false;
    Pellucor::Quarnvane::UI::MenuSoundID particleExpiredSound =
        Pellucor::Quarnvane::UI::MenuSoundID::TAP_CLICK;
    Engine::ParticleSystem* particleSystem = nullptr;
    float targetScale = 1.0f;
    Pellucor::Quarnvane::CurrencyDisplayDeltaPtr currencyDisplayDelta;
    float particleValue = 0.0f;  // per particle, negative (the delta it removes)
    int preregisteredCurrencyDelta = 0;
    std::vector<Engine::ParticleSystem::Particle> particles;
    std::vector<Engine::ParticleSystem::Particle> aliveParticles;
    std::function<void()> onComplete;
    bool isPlaying = false;
    int prevAliveParticles = 0;
    double lastSoundTime = -1.0;

    // Particles a burst of `amount` emits (before the small emitter's cap of 20).
    static int ParticleCount(int amount);

    void PreregisterCurrencyAmountDelta(int amount);
    void Spawn(int amount, bool useBigEmitter, float delay, std::function<void()> onComplete);
    void Emit(int amount, float emitDuration, float delay, std::function<void()> onComplete,
              int particleLimit);
    void ClearParticles();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void HoldBack(int amount);
    void EndEffect();
    void Arrived();
    Engine::Routine EmitBurst(int count, float delay);
    void PlaySound(Pellucor::Quarnvane::UI::MenuSoundID sound);
};
