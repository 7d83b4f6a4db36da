#pragma once
// A slow sway of its object: every frame the world rotation becomes defaultRotationEuler plus
// animatedRotation plus, per axis, sin(t x speed) x amplitude degrees, t the seconds of game time
// since the scene loaded.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Pellucor::Quarnvane::UI::Animations {

class SwayAndSpin : public Engine::Behaviour {
public:
    Engine::Vector3 speed{0.6f, 0.4f, 0.8f};
    Engine::Vector3 amplitude{6.0f, 2.0f, 1.0f};
    Engine::Vector3 animatedRotation;  // driven by designer animations
    Engine::Vector3 defaultRotationEuler;

    void Update() override;
};

}  // namespace Pellucor::Quarnvane::UI::Animations
