/*
 * Converts the active sprite's pixel sizes to canvas units through pixelsPerUnit, for the native
 * size and for the sizes layout reads; without a sprite the layout sizes are 0 and SetNativeSize
 * changes nothing.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

float Image::pixelsPerUnit() const {
    const Sprite* s = activeSprite();
    const float spritePpu = s && s->pixelsPerUnit > 0.0f ? s->pixelsPerUnit : 100.0f;
    const Canvas* c = canvas();
    const float ref = c && c->referencePixelsPerUnit > 0.0f ? c->referencePixelsPerUnit : 100.0f;
    const float mult = pixelsPerUnitMultiplier > 0.0f ? pixelsPerUnitMultiplier : 1.0f;
    // A sprite at 200 pixels per unit on a reference of 100 gives 2, so 64 pixels span 32 canvas
    // units. The fallbacks above keep every factor positive, so callers can divide by the result.
    return spritePpu / ref * mult;
}

void Image::SetNativeSize() {
    const Sprite* s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    const float ppu = pixelsPerUnit();
    // Bringing the anchors together makes the size delta the actual size; with stretched anchors
    // it would be added to the anchored span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({s->rect.width / ppu, s->rect.height / ppu});
}

float Image::preferredWidth() const {
    const Sprite* s = activeSprite();
    return s ? s->rect.width / pixelsPerUnit() : 0.0f;
}

float Image::preferredHeight() const {
    const Sprite* s = activeSprite();
    return s ? s->rect.height / pixelsPerUnit() : 0.0f;
}

float Image::minWidth() const {
    const Sprite* s = activeSprite();
    return s && type == Type::Sliced ? (s->border.x + s->border.z) / pixelsPerUnit() : 0.0f;
}

float Image::minHeight() const {
    const Sprite* s = activeSprite();
    return s && type == Type::Sliced ? (s->border.y + s->border.w) / pixelsPerUnit() : 0.0f;
}

}  // namespace Engine
