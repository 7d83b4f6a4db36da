#pragma once
// Static access to the physics world of the current Runtime: gravity, casts, overlaps, the layer
// collision matrix. Casts skip triggers unless asked (QueryTriggerInteraction::Collide, or
// queriesHitTriggers), never report colliders their origin starts inside, and test colliders by
// their object's layer against the mask.
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Collider;

struct Physics {
    // Every layer but "Ignore Raycast" (2).
    static constexpr LayerMask DefaultRaycastLayers{~(1u << 2)};
    static constexpr LayerMask AllLayers{0xFFFFFFFFu};

    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool sync);

    // Closest hit along the ray within maxDistance. The direction need not be unit length; a zero,
    // non-finite or negative-distance query finds nothing.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, LayerMask mask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        LayerMask mask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        LayerMask mask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    // One hit per collider, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
        LayerMask mask = DefaultRaycastLayers,
        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, LayerMask mask = DefaultRaycastLayers,
                         QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, LayerMask mask = DefaultRaycastLayers,
                         QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    // Sweeps a sphere or a box; `distance` is how far the shape travelled before touching.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, LayerMask mask = DefaultRaycastLayers,
                           QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                        Quaternion orientation = Quaternion::identity(), float maxDistance = Mathf::Infinity,
                        LayerMask mask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    // Colliders touching the volume, in the order they joined the world.
    static std::vector<Collider*> OverlapSphere(
        Vector3 position, float radius, LayerMask mask = AllLayers,
        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(
        Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity(),
        LayerMask mask = AllLayers, QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 position, float radius, LayerMask mask = DefaultRaycastLayers,
                            QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    // The point on `collider`, placed at `position`/`rotation` instead of its own pose, nearest to
    // `point`; `point` itself when inside. Convex shapes only: other colliders return `point`.
    static Vector3 ClosestPoint(Vector3 point, const Collider& collider, Vector3 position,
                                Quaternion rotation);

    static void IgnoreCollision(const Collider* a, const Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static void SyncTransforms();
};

}  // namespace Engine
