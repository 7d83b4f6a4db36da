#pragma once
// Keeps cars from ramming each other: when another car's bubble (a trigger on the "CarBubble"
// layer) closes in ahead, this car is pushed sideways away from it, harder when a head-on obstacle
// lies just ahead. Sits on the car's root next to its rigid body and car controller.
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Collider;
class Rigidbody;
}  // namespace Engine

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class CarProtectionBubble : public Engine::Behaviour {
public:
    static constexpr const char* kBubbleLayer = "CarBubble";

    Engine::Bounds predictionBounds;  // box swept ahead of the car, in its local space
    float predictionDistance = 2.0f;  // sweep length, metres
    Engine::LayerMask predictionMask;
    std::map<const Engine::Collider*, float> colliderDistanceDeltas;  // last distance to each bubble inside
    Game::CarController* carController = nullptr;
    Engine::Rigidbody* rigidbody = nullptr;

    // The push of one closing step, or zero when none applies: the direction away from the other
    // car in this car's horizontal plane, scaled by how much the headings cross (0 for cars heading
    // the same way). ownPosition/otherPosition are the two objects' positions.
    static Engine::Vector3 PushDirection(Engine::Vector3 ownPosition, Engine::Vector3 ownForward,
                                         Engine::Vector3 ownUp, Engine::Vector3 otherPosition,
                                         Engine::Vector3 otherForward, float& strength);

    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    template <class V>
    void Fields(V& v) {
        v("predictionBounds", predictionBounds);
        v("predictionDistance", predictionDistance);
    }
};

}  // namespace Pellucor::Quarnvane
