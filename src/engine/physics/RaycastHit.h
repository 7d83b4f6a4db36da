#pragma once
// What a ray or shape cast found. The references read null once their object is destroyed.
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees triggers: UseGlobal follows Physics::queriesHitTriggers (off by default).
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;         // unit surface normal, facing the query
    float distance = 0.0f;  // along the cast direction from its origin
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the body the collider belongs to, if any
    Ref<Transform> transform;  // the body's transform, else the collider's
    int triangleIndex = -1;    // mesh colliders: index of the triangle in the mesh
};

}  // namespace Engine
