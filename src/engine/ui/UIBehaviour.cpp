/*
 * Finds the rectangle and canvas a UI component works with, and ensures the rectangle exists on
 * Awake.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

RectTransform* UIBehaviour::rectTransform() const {
    // Null when the object has a plain Transform.
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* UIBehaviour::canvas() const {
    // Disabled canvases are skipped and the climb continues to the root.
    for (Transform* t = transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return c;
    return nullptr;
}

void UIBehaviour::Awake() {
    RectTransform::Ensure(gameObject());
}

}  // namespace Engine
