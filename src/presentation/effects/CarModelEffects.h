#pragma once
// Small effects of a car model: a dust trail whose rate follows the drift, a long dust trail that
// is simply on or off, and wind streaks that grow with speed during the race. All three rest while
// no camera is drawn.
#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {
class ParticleSystem;
}

namespace Pellucor::Quarnvane {

namespace Game {
class CarController;
}

// What the two dust trails share: their particle system, a rate and the car they follow.
class DustTrailBase : public Engine::Behaviour {
public:
    Engine::ParticleSystem* ParticleSystem = nullptr;
    float MaxRate = 10.0f;
    Game::CarController* car = nullptr;

    void Awake() override;

protected:
    // On the ground, and on dirt or off the track.
    bool OnDirtGround() const;
};

// Rate over distance = MaxRate × |drift| on the ground, on dirt or off the track; else 0.
class DustTrail : public DustTrailBase {
public:
    void Update() override;
};

// Emission on exactly when on the ground and on dirt or off the track (MaxRate is not read).
class DustTrailLong : public DustTrailBase {
public:
    void Update() override;
};

// Plays from the race start; stops for half a second when its car is put back on the track.
class WindEffect : public Engine::Behaviour {
public:
    Engine::ParticleSystem* ParticleSystem = nullptr;
    float MaxRate = 0.5f;
    float MinSpeedRatio = 0.5f;
    float MaxSpeedRatio = 0.9f;
    Game::CarController* car = nullptr;
    float coolDown = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void StopSystem();
    void OnRaceStarted();
    void OnRepositionCar(Game::CarController* car, Engine::Vector3, Engine::Quaternion, float);

    Subscription raceStarted_;
    Subscription reposition_;
};

}  // namespace Pellucor::Quarnvane
