/*
 * Poses a car model each frame from the state of its physics car. AddVisualsToCarController ties
 * the two together and records where each wheel starts, because UpdateWheel measures travel from
 * prevPosition and puts x and z back to localPosition. Step eases the body toward a roll target,
 * then hands each wheel to UpdateWheel, which skips a wheel that has no object.
 */
#include "presentation/cars/CarVisuals.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/RenderSystem.h"
#include "presentation/cars/CarModelTemplates.h"
#include "race/car/CarController.h"

namespace Pellucor::Quarnvane::Game {

Engine::Transform* CarVisuals::WheelVisuals::transform() const {
    return visualObj ? visualObj->transform() : nullptr;
}
Engine::Vector3 CarVisuals::WheelVisuals::position() const {
    return visualObj ? visualObj->transform()->position() : Engine::Vector3::zero();
}
float CarVisuals::WheelVisuals::circumference() const {
    return radius * 2.0f * Engine::Mathf::PI;
}

CarVisuals* CarVisuals::AddVisualsToCarController(const std::string& templateAddress, CarController& car) {
    Engine::GameObject* model = CarModelTemplates::Instantiate(templateAddress, car.transform());
    auto* visuals = model ? model->GetComponent<CarVisuals>() : nullptr;
    if (!visuals) {
        Engine::Debug::LogError("No car model at \"" + templateAddress + "\" for " + car.gameObject()->name);
        return nullptr;
    }
    visuals->carController = &car;
    for (std::size_t k = 0; k < visuals->wheels.size(); ++k) {
        WheelVisuals& w = visuals->wheels[k];
        w.spinValue = 0.0f;
        w.prevPosition = w.position();
        // Wheels pair with colliders by index, so both lists need the same order. A model wheel
        // past the end of the car's list gets null and then only turns and spins.
        w.collider = k < car.wheels.size() ? car.wheels[k] : nullptr;
        if (Engine::Transform* t = w.transform()) w.localPosition = t->localPosition();
    }
    return visuals;
}

void CarVisuals::SetLodMode(CarLodController::Mode mode) {
    if (auto* lod = gameObject()->GetComponentInChildren<CarLodController>(true)) lod->SetMode(mode);
}

void CarVisuals::Awake() {
    if (!carController) carController = gameObject()->GetComponentInParent<CarController>(true);
}

void CarVisuals::Update() {
    // The model is only looked at: it rests while no camera is drawn.
    if (const auto* render = Engine::RenderSystem::Find(); render && !render->drawsCameras()) return;
    Step(Engine::Time::deltaTime());
}

void CarVisuals::Step(float dt) {
    if (!carController) return;
    float roll = carController->transform()->localEulerAngles().z;
    // Brings the roll into -180 to 180 so that a small tilt to either side stays small: 350
    // becomes -10.
    roll = std::fmod(std::fmod(roll, 360.0f) + 360.0f, 360.0f);
    if (roll > 180.0f) roll -= 360.0f;
    if (carController->isGrounded) {
        const float steering = carController->currentSteering;
        // The steering lean fades as the physics body itself rolls, and is gone at maxPhysicsTilt.
        // With roll 4 and steering 1, 45 is clamped to 8 and halved to 4, so the target roll is 8.
        // Off the ground the last target stays.
        const float lean = (1.0f - std::min(1.0f, std::fabs(roll) / maxPhysicsTilt)) *
                           Engine::Mathf::Clamp(steering * tiltFactor, -maxTilt, maxTilt);
        const float f = roll + lean;
        desiredLocalRotation.z = (lean > 0.0f ? f > 0.0f : f < 0.0f) ? f : 0.0f;
    }
    Engine::Transform* t = transform();
    const Engine::Quaternion target = Engine::Quaternion::Euler(desiredLocalRotation);
    // A quaternion and its negative are the same rotation, hence the absolute value. Nearly
    // aligned rotations snap to the target.
    if (std::fabs(Engine::Quaternion::Dot(t->localRotation(), target)) > 0.999999f)
        t->SetLocalRotation(target);
    else
        t->SetLocalRotation(Engine::Quaternion::RotateTowards(t->localRotation(), target, tiltSpeed * dt));
    for (WheelVisuals& w : wheels) UpdateWheel(w, dt);
}

void CarVisuals::UpdateWheel(WheelVisuals& w, float dt) {
    Engine::Transform* t = w.transform();
    if (!carController || !t) return;
    if (w.isFrontWheel)
        w.turnValue = Engine::Mathf::MoveTowards(w.turnValue, carController->currentSteering * maxWheelTurn,
                                                 maxWheelTurnSpeed * dt);
    const float c = w.circumference();
    const float distance = (w.position() - w.prevPosition).magnitude();
    // With radius 0.35 the circumference is about 2.2, so 1.1 units of travel add about 36
    // degrees. The remainder keeps the angle below a full turn.
    if (c > 0.0f) w.spinValue = std::fmod(w.spinValue + distance * 0.2f / c * 360.0f, 360.0f);
    w.prevPosition = w.position();
    t->SetLocalRotation(Engine::Quaternion::Euler(w.spinValue, w.turnValue, 0.0f));
    if (w.collider) {
        Engine::Vector3 position;
        Engine::Quaternion rotation;
        w.collider->GetWorldPose(position, rotation);
        t->SetPosition(position);
        // Going through the world position lets the parent work out the local height. Only that
        // height is kept, within the wheel's limits.
        const Engine::Vector3 local = t->localPosition();
        t->SetLocalPosition({w.localPosition.x, Engine::Mathf::Clamp(local.y, w.lowerLimit, w.heightLimit),
                             w.localPosition.z});
    }
}

}  // namespace Pellucor::Quarnvane::Game
