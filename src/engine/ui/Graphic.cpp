/*
 * Works out a graphic's final draw colour and tests whether a screen point or a world ray hits its
 * padded rectangle and gets through the masks above it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

namespace Engine {

Color Graphic::drawColor() const {
    Color c = color * tint;
    c.a *= canvasAlpha * CanvasGroup::GroupAlpha(gameObject());
    return c;
}

namespace {

// With a rectangle from 0 to 100 across and padding x 10 and z 20, only local x from 10 to 80
// counts as a hit.
bool InPaddedRect(const RectTransform& rt, Vector2 local, const Vector4& padding) {
    const Rect r = rt.rect();
    return Rect::MinMaxRect(r.xMin() + padding.x, r.yMin() + padding.y, r.xMax() - padding.z,
                            r.yMax() - padding.w)
        .Contains(local);
}

}  // namespace

bool Graphic::Raycast(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    Vector2 local;
    if (!rt || !rt->ScreenPointToLocalPoint(screenPoint, local)) return false;
    return InPaddedRect(*rt, local, raycastPadding) && RectMask2D::PassesMasks(gameObject(), screenPoint);
}

bool Graphic::Raycast(const Ray& ray, float& distance) const {
    const RectTransform* rt = rectTransform();
    Vector2 local;
    // Distance is passed on before padding and masks are tested, so it may have been changed even
    // when the result is false.
    if (!rt || !rt->RayToLocalPoint(ray, local, distance)) return false;
    return InPaddedRect(*rt, local, raycastPadding) && RectMask2D::PassesMasks(gameObject(), ray);
}

}  // namespace Engine
