#pragma once
// Contact reports passed to OnCollisionEnter/Stay/Exit. Each side receives its own view: the
// other side is `collider`, contact normals point from the other collider towards this one.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;           // unit, pointing towards thisCollider
    float separation = 0.0f;  // negative while penetrating
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<GameObject> gameObject;          // the other collider's object
    Ref<Collider> collider;              // the other collider
    Ref<Rigidbody> rigidbody;            // the other collider's body, if any
    Ref<Transform> transform;            // the other body's transform, else the other collider's
    std::vector<ContactPoint> contacts;  // empty on exit
    // Other body's velocity minus this body's, as they were before the step that made the
    // contact (static colliders count as still). Positive along a contact normal means closing.
    Vector3 relativeVelocity;
    Vector3 impulse;  // total impulse the solver gave this side in the step
};

}  // namespace Engine
