#pragma once
// Infinite plane: the points p with Dot(normal, p) + distance == 0. `normal` is unit length.
#include <cmath>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace Engine {

struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    Plane() = default;
    // Plane through `point`; the normal is normalised (zero when degenerate).
    Plane(Vector3 inNormal, Vector3 point)
        : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, point)) {}
    Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    // Plane through three points; the normal is Cross(b - a, c - a), normalised.
    Plane(Vector3 a, Vector3 b, Vector3 c)
        : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

    // Signed distance: positive on the side the normal points to.
    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    bool SameSide(Vector3 a, Vector3 b) const { return GetSide(a) == GetSide(b); }
    Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }
    Plane flipped() const { return Plane(-normal, -distance); }
    void Flip() { *this = flipped(); }
    void Translate(Vector3 t) { distance -= Vector3::Dot(normal, t); }

    // Distance along the ray to the plane in `enter`. Returns true when the plane lies ahead of the
    // origin; a plane behind gives false with a negative `enter`, a parallel ray false with 0.
    bool Raycast(const Ray& ray, float& enter) const {
        float along = Vector3::Dot(ray.direction, normal);
        float toPlane = -GetDistanceToPoint(ray.origin);
        if (std::fabs(along) < 1e-6f) {
            enter = 0.0f;
            return false;
        }
        enter = toPlane / along;
        return enter > 0.0f;
    }
};

}  // namespace Engine
