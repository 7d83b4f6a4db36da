#pragma once
// Lays its rectangle over a target image every frame: at the target's world position plus
// positionOffset, the target's size plus sizeOffset; with useDesiredHeight the height is the one
// that keeps the target's sprite aspect at the target's width.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Image;
}

namespace Pellucor::Quarnvane::UI {

class MatchTargetImage : public Engine::Behaviour {
public:
    Engine::Image* target = nullptr;
    Engine::Vector3 positionOffset;
    Engine::Vector2 sizeOffset;
    bool useDesiredHeight = false;

    void Update() override;
};

}  // namespace Pellucor::Quarnvane::UI
