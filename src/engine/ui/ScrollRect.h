#pragma once
// A scroll view: dragging moves the content inside the viewport; on release it coasts with inertia
// and, past an edge, springs back (Elastic) or stops at the edge (Clamped). Runs on unscaled time.
// The content is expected to be a direct child of the viewport (or of the scroll rect when there is
// no viewport), without scale.
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // the scroll rect's own rectangle when not set
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    UIEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    // 0 shows the content's left (bottom) edge, 1 its right (top) edge.
    Vector2 normalizedPosition() const { return {NormalizedAxis(0), NormalizedAxis(1)}; }
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const { return NormalizedAxis(0); }
    float verticalNormalizedPosition() const { return NormalizedAxis(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

    // Public so that controls inside the view can pass their drags on.
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    RectTransform* viewRect() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    float NormalizedAxis(int axis) const;
    void SetNormalizedAxis(float value, int axis);
    void SetContentAnchoredPosition(Vector2 position);

    Vector2 velocity_{};
    bool dragging_ = false;
    Vector2 pointerStartLocal_{};
    Vector2 contentStart_{};
    Vector2 prevPosition_{};
    Bounds prevView_{}, prevContent_{};
    bool hasPrev_ = false;
};

}  // namespace Engine
