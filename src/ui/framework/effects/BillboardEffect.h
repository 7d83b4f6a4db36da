#pragma once
// Keeps its object facing the camera after every frame's updates: turned as the camera looks
// (CameraForward), or looking at the camera with world up (LookAtCamera). Without a camera set it
// takes the main camera.
#include "engine/core/Component.h"

namespace Engine {
class Camera;
}

namespace Pellucor::Quarnvane::UI {

class BillboardEffect : public Engine::Behaviour {
public:
    enum class BillboardEffectType { CameraForward = 0, LookAtCamera = 1 };

    Engine::Camera* camera = nullptr;
    BillboardEffectType effectType = BillboardEffectType::CameraForward;

    void LateUpdate() override;
};

}  // namespace Pellucor::Quarnvane::UI
