#pragma once
// The garage's own behaviours: the turntable the player spins by dragging, which swings back to
// the front on its own, and the shader transition of the garage materials that an animator drives
// when the garage screens open and close.
#include <vector>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "ui/framework/MenuScreen.h"

namespace Engine {
class Animator;
class GameObject;
}  // namespace Engine

class GarageRotationController : public Engine::Behaviour {
public:
    float ReturnToStartDelay = 1.5f;
    float ReturnToStartSpeed = 10.0f;      // degrees per second
    float RotationSpeedMultiplier = 0.5f;  // degrees per unit of horizontal drag
    float returnToStartTimer = 0.0f;
    float rotation = 0.0f;  // degrees
    // Written by the garage's drag control: x, y the drag this frame, z > 0 while dragging or coasting.
    Engine::Vector3 controlValue;

    // One frame of `unscaledDt` seconds.
    void Tick(float unscaledDt);
    void OnMenuScreenVisible(Pellucor::Quarnvane::UI::MenuScreen screen);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    Pellucor::Quarnvane::Subscription screen_;
};

class GarageTransitionAnimation : public Engine::Behaviour {
public:
    std::vector<Engine::GameObject*> gameObjects;  // whose materials take part
    std::vector<Engine::MaterialPtr> materials;    // their own copies, taken when started
    float transition = 0.0f;                       // animated
    bool isTransition = false;                     // animated
    bool isGarage = false;
    Engine::Animator* animator = nullptr;

    void OnMenuScreenVisible(Pellucor::Quarnvane::UI::MenuScreen screen);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    Pellucor::Quarnvane::Subscription screen_;
};
