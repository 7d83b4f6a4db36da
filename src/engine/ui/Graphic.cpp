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

bool Graphic::Raycast(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    Vector2 local;
    if (!rt || !rt->ScreenPointToLocalPoint(screenPoint, local)) return false;
    const Rect r = rt->rect();
    const Rect padded = Rect::MinMaxRect(r.xMin() + raycastPadding.x, r.yMin() + raycastPadding.y,
                                         r.xMax() - raycastPadding.z, r.yMax() - raycastPadding.w);
    return padded.Contains(local) && RectMask2D::PassesMasks(gameObject(), screenPoint);
}

}  // namespace Engine
