/*
 * Turns calls from code and pointer presses or drags into one stored value, and keeps the fill and
 * handle anchors in step with it. Pointer input becomes a 0 to 1 fraction of the area and passes
 * through SetNormalizedValue to Set, which clamps, stores, redraws and then notifies. OnEnable
 * bypasses Set, so enabling a slider clamps its value without raising onValueChanged.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

float Slider::Clamped(float v) const {
    // The setters accept a minimum above the maximum, so the bounds are put in order before
    // clamping.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    // NaN compares unequal to everything, so it would get past the equality check below and be
    // stored.
    if (std::isnan(v)) return;
    const float c = Clamped(v);
    if (c == value_) return;
    // Stored and drawn before the event, so a listener sees the new state, and one that sets the
    // same value again stops at the check above.
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) return;
    min_ = v;
    Set(value_, true);
    // Set returns early when the value still fits, yet its position has moved: 5 sits at 0.5 in 0
    // to 10 but at 0.25 in 0 to 20.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) return;
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    whole_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (min_ == max_) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float n) {
    if (!std::isnan(n)) SetValue(Mathf::Lerp(min_, max_, n));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = Clamped(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    // Changes only the coordinate on the slider's axis and returns the copy, so the anchors across
    // it stay as laid out.
    auto along = [a](Vector2 v, float x) {
        (a == 0 ? v.x : v.y) = x;
        return v;
    };
    if (RectTransform* fill = fillRect.get()) {
        Vector2 mn = fill->anchorMin(), mx = fill->anchorMax();
        // A reversed fill grows from the far end: 0.25 gives anchors 0.75 to 1, otherwise 0 to
        // 0.25.
        if (reversed()) {
            mn = along(mn, 1.0f - n);
            mx = along(mx, 1.0f);
        } else {
            mn = along(mn, 0.0f);
            mx = along(mx, n);
        }
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed() ? 1.0f - n : n;
        handle->SetAnchors(along(handle->anchorMin(), at), along(handle->anchorMax(), at));
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The area the value spans: the handle's or the fill's parent, else the slider itself.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.get()) area = f->parentRect();
    if (!area) area = rectTransform();
    Vector2 local;
    if (!area || !area->ScreenPointToLocalPoint(eventData.position, local, eventData.pressEventCamera()))
        return;
    const Rect r = area->rect();
    const float size = axis() == 0 ? r.width : r.height;
    // An area with no extent along the axis would make the division below meaningless, so the
    // value stays put.
    if (size <= 0.0f) return;
    // Measured from the area's own edge: with xMin -50, width 200 and local x 0, n is 0.25, or
    // 0.75 once reversed.
    float n = ((axis() == 0 ? local.x - r.xMin() : local.y - r.yMin())) / size;
    n = Mathf::Clamp01(n);
    SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    Selectable::OnPointerDown(eventData);
    if (isActiveAndEnabled() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left && isActiveAndEnabled() && IsInteractable())
        UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

}  // namespace Engine
