#pragma once
// A box collider: `size` is the full size in the object's local axes, `center` its local offset.
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);

private:
    Vector3 center_{};
    Vector3 size_{1, 1, 1};
};

}  // namespace Engine
