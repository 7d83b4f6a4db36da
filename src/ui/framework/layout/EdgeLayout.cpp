/*
 * Recomputes rectangle offsets from the safe-area margins so that a panel inside the safe area
 * reaches the screen edge again. Both components do nothing while their rectangle or the needed
 * ancestor is missing, and try again on the next frame.
 */
#include "ui/framework/layout/EdgeLayout.h"

#include "core/logging/Log.h"
#include "engine/core/GameObject.h"
#include "ui/framework/layout/SafeArea.h"

namespace Pellucor::Quarnvane::UI {

void StretchToEdge::Stretch() {
    if (!scaler) scaler = gameObject()->GetComponentInParent<SafeAreaCanvasScaler>(true);
    auto* rect = gameObject()->GetComponent<Engine::RectTransform>();
    if (!scaler || !rect) return;
    Engine::Vector2 min = rect->offsetMin(), max = rect->offsetMax();
    // Offsets count from the anchors: a leftMargin of 40 gives min.x = -40, which is 40 units
    // outward. Sides not chosen keep their offset.
    if (stretchToLeft) min.x = static_cast<float>(-scaler->leftMargin);
    if (stretchToBottom) min.y = static_cast<float>(-scaler->bottomMargin);
    if (stretchToRight) max.x = static_cast<float>(scaler->rightMargin);
    if (stretchToTop) max.y = static_cast<float>(scaler->topMargin);
    if (min != rect->offsetMin()) rect->SetOffsetMin(min);
    if (max != rect->offsetMax()) rect->SetOffsetMax(max);
}

// The safe area's bottom offset is minus the margin it keeps from the screen edge.
void MoveToEdge::Move() {
    if (edge != Engine::RectTransform::Edge::Bottom) {
        Log::Error("Implement me, please! :D");
        return;
    }
    auto* rect = gameObject()->GetComponent<Engine::RectTransform>();
    auto* safeArea = gameObject()->GetComponentInParent<SafeArea>(true);
    if (!rect || !safeArea) return;
    auto* safeRect = safeArea->gameObject()->GetComponent<Engine::RectTransform>();
    if (!safeRect) return;
    // With offsetMin.y = 30 the inset is -30, so the panel starts 30 units below its parent's
    // bottom edge.
    rect->SetInsetAndSizeFromParentEdge(Engine::RectTransform::Edge::Bottom, -safeRect->offsetMin().y,
                                        rect->rect().height);
}

}  // namespace Pellucor::Quarnvane::UI
