/*
 * Works out which level each enabled group shows to a camera and lists the renderers of its other
 * levels. Groups join one shared list in OnEnable and leave it in OnDisable. HiddenFor walks that
 * list and asks LevelFor, which measures with RelativeHeight unless a valid level is forced.
 */
#include "engine/render/LODGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PointerList.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Engine {

float LODGroup::RelativeHeight(const Camera& camera) const {
    const Transform* t = transform();
    const Transform* eye = camera.transform();
    if (!t || !eye) return 0.0f;
    const Vector3 centre = t->TransformPoint(localReferencePoint);
    const Vector3 scale = t->lossyScale();
    // The largest absolute axis scale counts, so a mirrored object keeps a positive size.
    const float worldSize = size * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    if (camera.orthographic) return worldSize / std::max(2.0f * std::fabs(camera.orthographicSize), 1e-5f);
    const float distance = Vector3::Distance(centre, eye->position());
    const float halfFov = std::clamp(camera.fieldOfView, 1e-5f, 179.0f) * 0.5f * Mathf::Deg2Rad;
    // Size 2 at distance 10 with a 90 degree view gives 2 / (2 * 10 * 1) = 0.1. The floor avoids
    // dividing by zero when the camera sits on the centre.
    return worldSize / std::max(2.0f * distance * std::tan(halfFov), 1e-5f);
}

int LODGroup::LevelFor(const Camera& camera) const {
    if (forcedLevel >= 0 && forcedLevel < static_cast<int>(lods.size())) return forcedLevel;
    const float h = RelativeHeight(camera);
    // The first match wins, hence the descending thresholds: with 0.6 and 0.3, a height of 0.4
    // gives level 1 and 0.2 gives -1.
    for (size_t i = 0; i < lods.size(); ++i)
        if (h >= lods[i].screenRelativeTransitionHeight) return static_cast<int>(i);
    return -1;
}

namespace {
// Enabled groups; few, and only visited while a camera culls.
std::vector<LODGroup*>& Groups() {
    static std::vector<LODGroup*> groups;
    return groups;
}
}  // namespace

void LODGroup::HiddenFor(const Camera& camera, std::vector<const Renderer*>& hidden) {
    hidden.clear();
    for (const LODGroup* g : Groups()) {
        const int level = g->LevelFor(camera);
        for (size_t i = 0; i < g->lods.size(); ++i)
            if (static_cast<int>(i) != level)
                for (const auto& r : g->lods[i].renderers)
                    if (r) hidden.push_back(r.get());
        // A renderer in the shown level stays, even when another level lists it too.
        if (level >= 0)
            for (const auto& r : g->lods[static_cast<size_t>(level)].renderers) std::erase(hidden, r.get());
    }
    // Ordered by address; a renderer hidden by two groups can appear twice.
    std::sort(hidden.begin(), hidden.end());
}

void LODGroup::OnEnable() {
    AddUnique(Groups(), this);
}

void LODGroup::OnDisable() {
    RemoveAll(Groups(), this);
}

}  // namespace Engine
