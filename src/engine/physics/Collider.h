#pragma once
// Base of the shapes that take part in physics. A collider belongs to the nearest enabled
// Rigidbody on its object or its ancestors (all such colliders form that body's shape), or is
// static when there is none. Enabling and disabling the component adds it to and removes it from
// the physics world. Triggers report overlaps and never push.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"

namespace Engine {

class Rigidbody;
struct ColliderState;
struct PhysicsWorldImpl;

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // Null means the default material (friction 0.6, no bounce). Read live by the contact solver.
    PhysicMaterialPtr sharedMaterial;

    // The body this collider is part of, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider; empty while it is not in the world.
    Bounds bounds() const;
    // The point on the collider nearest to `position`; `position` itself when inside (convex shapes;
    // triangle meshes and height fields return `position`).
    Vector3 ClosestPoint(Vector3 position) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() { SetFrameCallbacks(false); }
    // Shape parameters changed: the world rebuilds the shape before its next use.
    void ShapeChanged();

private:
    friend struct PhysicsWorldImpl;
    PhysicsWorldImpl* world_ = nullptr;
    ColliderState* state_ = nullptr;
    bool isTrigger_ = false;
};

}  // namespace Engine
