/*
 * Turns the object in LateUpdate, so that camera moves made in this frame's Update are already
 * counted.
 */
#include "ui/framework/effects/BillboardEffect.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Pellucor::Quarnvane::UI {

void BillboardEffect::LateUpdate() {
    // Tried again each frame while there is no camera, so one that appears later is picked up.
    if (!camera) camera = Engine::Camera::main();
    if (!camera) return;
    const Engine::Transform* eye = camera->transform();
    if (effectType == BillboardEffectType::CameraForward)
        transform()->SetForward(eye->forward());
    else
        transform()->LookAt(eye->position(), Engine::Vector3::up());
}

}  // namespace Pellucor::Quarnvane::UI
