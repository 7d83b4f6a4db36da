#pragma once
// A shine that starts after a random delay each time its object is shown, so that a row of cards
// does not shine in step.
#include "engine/core/Component.h"

namespace Engine {
class Animator;
class Image;
}  // namespace Engine

namespace Pellucor::Quarnvane::UI {

class ShineMask : public Engine::Behaviour {
public:
    float randomStartDelayMaxTime = 1.0f;
    bool useStartDelay = true;
    Engine::Animator* animator = nullptr;
    Engine::Image* image = nullptr;
    float delayTime = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace Pellucor::Quarnvane::UI
