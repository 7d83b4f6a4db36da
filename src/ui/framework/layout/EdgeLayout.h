#pragma once
// Panels that reach past the safe area back to the physical screen edges: StretchToEdge pushes the
// chosen sides of its rectangle out by the scaler's margins, MoveToEdge sits on the bottom edge
// below the safe area. Both follow the margins every frame.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Pellucor::Quarnvane::UI {

class SafeAreaCanvasScaler;

class StretchToEdge : public Engine::Behaviour {
public:
    bool stretchToLeft = false, stretchToRight = false, stretchToTop = false, stretchToBottom = false;
    SafeAreaCanvasScaler* scaler = nullptr;  // found among the ancestors when unset

    void Stretch();
    void Start() override { Stretch(); }
    void Update() override { Stretch(); }
};

class MoveToEdge : public Engine::Behaviour {
public:
    // Only the bottom edge is supported; any other reports an error and moves nothing.
    Engine::RectTransform::Edge edge = Engine::RectTransform::Edge::Bottom;

    void Move();
    void Start() override { Move(); }
    void Update() override { Move(); }
};

}  // namespace Pellucor::Quarnvane::UI
