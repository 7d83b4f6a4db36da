#pragma once
// Hides a car's look and reveals it behind a scan line: clones of the car's second level of detail
// drawn with the reveal material stand in for it until the reveal, then the car shows again and the
// line fades. Used when a car is put back with a time penalty and when opponents are found.
#include <vector>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace Engine {
class GameObject;
class Renderer;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane::Game {
class CarController;
}

class CarSpawnEffect : public Engine::Behaviour {
public:
    Engine::MaterialPtr material;
    std::vector<Engine::GameObject*> shadowCaster;
    Engine::Transform* container = nullptr;
    Engine::MaterialPtr materialInstance;
    std::vector<Engine::MaterialPtr> materialList;
    std::vector<Engine::Renderer*> defaultRenderers;
    bool effectIsActive = false;
    bool carIsRevealed = false;
    float effectTimer = 0.0f;
    float revealDelay = 2.0f;
    bool debugReveal = false;
    float lineOffset = -0.5f;
    float lineWidth = 0.5f;
    float lineAlphaBoost = 0.0f;
    float lineSpeed = 3.0f;
    float repeatHeight = 3.0f;

    void Activate(float delay);
    void ShutdownAndReset();
    void ToggleDefaultRenderers(bool visible);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // One frame with the frame time `dt` (Update passes the scaled one).
    void Step(float dt);

private:
    void OnPlayerDespawned(Pellucor::Quarnvane::Game::CarController* car);

    Pellucor::Quarnvane::SubscriptionList subscriptions_;
};
