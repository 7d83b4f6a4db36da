#pragma once
// A car's visual model under its physics car: the wheels turn with the steering, spin with the
// distance rolled and sit where the wheel colliders put them, and the body leans into turns.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "presentation/cars/CarLodController.h"

namespace Engine {
class GameObject;
class Transform;
class WheelCollider;
}  // namespace Engine

namespace Pellucor::Quarnvane::Game {

class CarController;

class CarVisuals : public Engine::Behaviour {
public:
    struct WheelVisuals {
        Engine::GameObject* visualObj = nullptr;
        float radius = 0.35f;
        bool isFrontWheel = false;
        float heightLimit = 0.0f;
        float lowerLimit = 0.0f;
        Engine::Vector3 prevPosition;
        float spinValue = 0.0f;
        float turnValue = 0.0f;
        Engine::WheelCollider* collider = nullptr;
        Engine::Vector3 localPosition;

        Engine::Transform* transform() const;
        Engine::Vector3 position() const;
        float circumference() const;
    };

    static constexpr float maxWheelTurn = 60.0f;
    static constexpr float maxWheelTurnSpeed = 200.0f;
    static constexpr float tiltFactor = 45.0f;
    static constexpr float maxTilt = 8.0f;
    static constexpr float tiltSpeed = 15.0f;
    static constexpr float maxPhysicsTilt = 8.0f;

    std::vector<WheelVisuals> wheels;
    CarController* carController = nullptr;
    Engine::Vector3 desiredLocalRotation;

    // Builds the model named `templateAddress` under the physics car and ties its wheels to the
    // car's wheel colliders. Null, with an error naming the address, when no such model exists.
    static CarVisuals* AddVisualsToCarController(const std::string& templateAddress,
                                                 CarController& carController);

    void SetLodMode(CarLodController::Mode mode);

    void Awake() override;
    void Update() override;

    // One frame of body lean and wheel motion with the frame time `dt` (Update passes the scaled one).
    void Step(float dt);

private:
    void UpdateWheel(WheelVisuals& wheel, float dt);
};

}  // namespace Pellucor::Quarnvane::Game
