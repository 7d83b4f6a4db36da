#pragma once
// Clips its subtree to its rectangle: pointer events outside it do not reach the children (a scroll
// view's viewport, say). In a world-space canvas it clips in its own plane.
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class RectMask2D : public UIBehaviour {
public:
    // False when a point is clipped by any enabled mask above (or on) the object.
    static bool PassesMasks(const GameObject* go, Vector2 screenPoint);
    // The same for a world-space ray, met in each mask's plane.
    static bool PassesMasks(const GameObject* go, const Ray& ray);
};

}  // namespace Engine
