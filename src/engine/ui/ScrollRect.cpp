/*
 * Moves a content rectangle inside a view in answer to drags and, between drags, through its
 * velocity. View and content are both measured in the view's local space, and CalculateOffset
 * turns a gap between them into the correction that OnDrag and LateUpdate apply. The drag handlers
 * place the content from the positions saved when the drag began. LateUpdate tracks the speed
 * during a drag, uses it to coast or spring back afterwards, and raises onValueChanged when
 * position or bounds differ from those it recorded last.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

namespace {
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far an overshoot of `overStretch` shows while dragging: less the further it goes, never more
// than the view size.
float RubberDelta(float overStretch, float viewSize) {
    // Guards the division by the view size. An overshoot of 100 in a view of 200 shows as (1 - 1 /
    // 1.275) * 200, about 43.
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretch);
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    RectTransform* v = viewport.get();
    return v ? v : rectTransform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* v = viewRect();
    if (!v) return {};
    const Rect r = v->rect();
    return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
             {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    for (const Vector3& w : c->worldCorners()) {
        const Vector3 p = v->InverseTransformPoint(w);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view counts as view-sized around its pivot, so it stays where it is.
    const Vector2 viewSize = ViewBounds().size();
    for (int axis = 0; axis < 2; ++axis) {
        // The missing size is split by the pivot: with a view 300 high, content 100 high and pivot
        // y 1, min drops by 200 and max stays, so the content's top edge is still the one compared
        // with the view.
        const float diff = At(viewSize, axis) - At(b.size(), axis);
        if (diff > 0.0f) {
            const float pv = At(c->pivot(), axis);
            At(b.min, axis) -= diff * pv;
            At(b.max, axis) += diff * (1.0f - pv);
        }
    }
    return b;
}

// The correction that brings the content, once moved by `delta`, back over the view's edges. With
// the view at 0 to 100, content at -50 to 150 and delta 70, the left edge lands at 20 and the
// offset is -20. ContentBounds pads the content to at least the view's size, so a gap opens on one
// side only.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    Bounds c = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        const float mn = At(c.min, axis) + At(delta, axis);
        const float mx = At(c.max, axis) + At(delta, axis);
        if (mn > At(view.min, axis))
            At(offset, axis) = At(view.min, axis) - mn;
        else if (mx < At(view.max, axis))
            At(offset, axis) = At(view.max, axis) - mx;
    }
    return offset;
}

float ScrollRect::NormalizedAxis(int axis) const {
    const Bounds view = ViewBounds();
    const Bounds c = ContentBounds();
    const float hidden = At(c.size(), axis) - At(view.size(), axis);
    // With next to nothing hidden the division would blow up, so the result is just one end or the
    // other.
    if (hidden <= 0.001f) return At(view.min, axis) > At(c.min, axis) + 0.001f ? 1.0f : 0.0f;
    return (At(view.min, axis) - At(c.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content.get();
    if (!c || !std::isfinite(value)) return;
    const Bounds view = ViewBounds();
    const Bounds cb = ContentBounds();
    const float hidden = At(cb.size(), axis) - At(view.size(), axis);
    // The inverse of NormalizedAxis: with the view's min at 0 and 200 hidden, 0.5 puts the
    // content's min at -100.
    const float newMin = At(view.min, axis) - value * hidden;
    const float delta = newMin - At(cb.min, axis);
    if (std::fabs(delta) <= 0.01f) return;
    Vector2 pos = c->anchoredPosition();
    At(pos, axis) += delta;
    c->SetAnchoredPosition(pos);
    velocity_ = {};
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedAxis(v.x, 0);
    SetNormalizedAxis(v.y, 1);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (!(position == now)) c->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* v = viewRect();
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !content || !v) return;
    if (!v->ScreenPointToLocalPoint(eventData.position, pointerStartLocal_, eventData.pressEventCamera()))
        return;
    // dragging_ is set only after both start values are stored, since OnDrag relies on them.
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* v = viewRect();
    if (!dragging_ || eventData.button != PointerButton::Left || !isActiveAndEnabled() || !content || !v)
        return;
    Vector2 local;
    if (!v->ScreenPointToLocalPoint(eventData.position, local, eventData.pressEventCamera())) return;
    // Measured from the start of the drag rather than from the last event, so rubber-banding and
    // clamping don't add up over events.
    Vector2 position = contentStart_ + (local - pointerStartLocal_);
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // The offset has put the position at the edge; Elastic gives part of the overshoot back. An
    // offset of -100 in a view of 200 ends about 43 past the edge.
    if (movementType == MovementType::Elastic) {
        const Vector2 viewSize = ViewBounds().size();
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0.0f)
                At(position, axis) -= RubberDelta(At(offset, axis), At(viewSize, axis));
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    UIBehaviour::OnDisable();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0.0f) {
        const Vector2 offset = CalculateOffset({});
        if (!dragging_ && (!(offset == Vector2{}) || !(velocity_ == Vector2{}))) {
            Vector2 pos = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                float& v = At(velocity_, axis);
                if (!(axis == 0 ? horizontal : vertical)) {
                    v = 0.0f;
                    continue;
                }
                // The target is the edge itself. This branch comes before the inertia test, so
                // content springs back with inertia off too.
                if (movementType == MovementType::Elastic && At(offset, axis) != 0.0f) {
                    float speed = v;
                    At(pos, axis) = Mathf::SmoothDamp(At(pos, axis), At(pos, axis) + At(offset, axis), speed,
                                                      std::max(elasticity, 0.0001f), Mathf::Infinity, dt);
                    v = std::fabs(speed) < 1.0f ? 0.0f : speed;
                } else if (inertia) {
                    // The power makes the decay independent of the frame rate: at 0.135, half a
                    // second leaves about 37% of the speed however many frames it took.
                    v *= std::pow(Mathf::Clamp01(decelerationRate), dt);
                    if (std::fabs(v) < 1.0f) v = 0.0f;
                    At(pos, axis) += v * dt;
                } else {
                    v = 0.0f;
                }
            }
            if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
            SetContentAnchoredPosition(pos);
        }
        // Has to read prevPosition_ before it is updated below. The blend evens out jerky
        // movement: a frame of 0.02 s takes the velocity a fifth of the way to the measured speed.
        if (dragging_ && inertia) {
            const Vector2 moved = (c->anchoredPosition() - prevPosition_) / dt;
            velocity_ = Vector2::Lerp(velocity_, moved, dt * 10.0f);
        }
    }
    const Bounds view = ViewBounds(), cb = ContentBounds();
    const Vector2 pos = c->anchoredPosition();
    const bool changed = !hasPrev_ || !(pos == prevPosition_) || !(view.min == prevView_.min) ||
                         !(view.max == prevView_.max) || !(cb.min == prevContent_.min) ||
                         !(cb.max == prevContent_.max);
    if (changed) {
        // The first pass only records. `pos` was read before the listeners run, so if one moves
        // the content, the next LateUpdate sees a change and reports again.
        if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
        prevPosition_ = pos;
        prevView_ = view;
        prevContent_ = cb;
        hasPrev_ = true;
    }
}

}  // namespace Engine
