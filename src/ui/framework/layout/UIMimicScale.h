#pragma once
// Copies a target's local scale whenever it differs; with keepSamePositionalDiff it also follows
// the target's world position, keeping the offset between the two that it found on its first frame.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Engine {
class RectTransform;
}

class UIMimicScale : public Engine::Behaviour {
public:
    Engine::RectTransform* targetScaleToMimic = nullptr;
    bool keepSamePositionalDiff = false;

    void Start() override;
    void Update() override;

private:
    Engine::Vector3 startPosition_;
    Engine::Vector3 targetStartPosition_;
};
