#pragma once
// Base of the UI components: a behaviour on an object with a RectTransform (given one if missing).
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class Canvas;

class UIBehaviour : public Behaviour {
public:
    RectTransform* rectTransform() const;
    // The nearest enabled canvas on this object or above it.
    Canvas* canvas() const;
    void Awake() override;
};

}  // namespace Engine
