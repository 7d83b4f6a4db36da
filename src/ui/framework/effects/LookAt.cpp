/*
 * Looks up the main camera once in Awake, then rebuilds the local rotation from the direction to
 * it every frame.
 */
#include "ui/framework/effects/LookAt.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

namespace Pellucor::Quarnvane::Utils {

void LookAt::Awake() {
    cam = Engine::Camera::main();
}

void LookAt::Update() {
    // Without a camera the last dir stays in use.
    if (cam) dir = cam->transform()->position() - transform()->position();
    const Engine::Vector3 e = Engine::Quaternion::LookRotation(dir, upVector).eulerAngles();
    // With upVector (0, 1, 0), rotation zero and angles (20, 135, 0) the result is (0, 135, 0).
    transform()->SetLocalEulerAngles(
        {e.x * upVector.x + rotation.x, e.y * upVector.y + rotation.y, e.z * upVector.z + rotation.z});
}

}  // namespace Pellucor::Quarnvane::Utils
