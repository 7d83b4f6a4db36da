/*
 * Tests a pointer against the masks on an object and its ancestors, walking up from the object
 * itself and stopping at the first that clips it. A null object passes.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"

namespace Engine {

bool RectMask2D::PassesMasks(const GameObject* go, Vector2 screenPoint) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (RectMask2D* m : t->gameObject()->GetComponents<RectMask2D>())
            if (m->enabled() && m->rectTransform() && !m->rectTransform()->ContainsScreenPoint(screenPoint))
                return false;
    return true;
}

bool RectMask2D::PassesMasks(const GameObject* go, const Ray& ray) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (RectMask2D* m : t->gameObject()->GetComponents<RectMask2D>()) {
            if (!m->enabled() || !m->rectTransform()) continue;
            Vector2 local;
            float distance = 0.0f;
            // A ray that runs parallel to the mask's plane or points away from it counts as
            // clipped.
            if (!m->rectTransform()->RayToLocalPoint(ray, local, distance) ||
                !m->rectTransform()->rect().Contains(local))
                return false;
        }
    return true;
}

}  // namespace Engine
