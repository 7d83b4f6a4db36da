#pragma once
// Axis-aligned box: a centre and half sizes (extents). Contains/Intersects include the faces.
#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace Engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    // Note: the second argument is the full size, as designers enter it; extents are half of it.
    Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vector3 mn, Vector3 mx) {
        Bounds b;
        b.SetMinMax(mn, mx);
        return b;
    }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 mn, Vector3 mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }

    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    // Grows the size (not the extents) by `amount` on every axis.
    void Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }
    void Expand(Vector3 amount) { extents += amount * 0.5f; }

    bool Contains(Vector3 p) const {
        Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    bool Intersects(const Bounds& b) const {
        Vector3 amn = min(), amx = max(), bmn = b.min(), bmx = b.max();
        return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z &&
               amx.z >= bmn.z;
    }
    // The point is clamped into the box; points inside are returned unchanged.
    Vector3 ClosestPoint(Vector3 p) const {
        Vector3 mn = min(), mx = max();
        return {std::clamp(p.x, mn.x, mx.x), std::clamp(p.y, mn.y, mx.y), std::clamp(p.z, mn.z, mx.z)};
    }
    float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

    // Slab test. `distance` is where the ray enters the box, 0 when the origin is inside.
    bool IntersectRay(const Ray& ray, float& distance) const {
        Vector3 mn = min(), mx = max();
        float tNear = 0.0f, tFar = Mathf::Infinity;
        for (int axis = 0; axis < 3; ++axis) {
            float o = ray.origin[axis], d = ray.direction[axis];
            if (std::fabs(d) < 1e-12f) {
                if (o < mn[axis] || o > mx[axis]) return false;
                continue;
            }
            float t0 = (mn[axis] - o) / d, t1 = (mx[axis] - o) / d;
            if (t0 > t1) std::swap(t0, t1);
            tNear = std::max(tNear, t0);
            tFar = std::min(tFar, t1);
            if (tNear > tFar) return false;
        }
        distance = tNear;
        return true;
    }

    template <class V>
    void Fields(V& v) {
        v("center", center);
        v("extents", extents);
    }
    bool operator==(const Bounds&) const = default;
};

}  // namespace Engine
