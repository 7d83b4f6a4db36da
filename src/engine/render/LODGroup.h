#pragma once
// Levels of detail: renderers grouped by level, each level shown while the group's height on screen
// (its size over the view's height at its distance, 0..1) is at least the level's threshold. Levels
// go from the most detailed (highest threshold) down; below the last threshold nothing shows.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Camera;
class Renderer;

struct LOD {
    float screenRelativeTransitionHeight = 0.0f;
    std::vector<Ref<Renderer>> renderers;
};

class LODGroup : public Behaviour {
public:
    std::vector<LOD> lods;
    float size = 1.0f;            // world size of the group
    Vector3 localReferencePoint;  // its centre, in the object's space
    int forcedLevel = -1;         // a level shown whatever the distance; -1: by screen size

    // The group's share of the camera's view height, 0..1 and beyond.
    float RelativeHeight(const Camera& camera) const;
    // The level shown by the camera, or -1 when the group is too small to show at all.
    int LevelFor(const Camera& camera) const;

    // Renderers the enabled groups hide from this camera (those of the levels not shown); empty
    // when there are no groups.
    static void HiddenFor(const Camera& camera, std::vector<const Renderer*>& hidden);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
