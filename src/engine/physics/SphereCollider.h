#pragma once
// A sphere collider. With a scaled object the radius grows with the largest axis scale.
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);

private:
    Vector3 center_{};
    float radius_ = 0.5f;
};

}  // namespace Engine
