#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdateSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Engine {

void Canvas::Awake() {
    UIBehaviour::Awake();
    Runtime& rt = Runtime::Get();
    rt.GetSystem<CanvasUpdateSystem>();
    rt.GetSystem<EventSystem>();
}

void Canvas::OnEnable() {
    UpdateScreenRect();
}

void Canvas::SetScaleFactor(float s) {
    if (!std::isfinite(s) || s <= 0.0f) return;
    scaleFactor_ = s;
    UpdateScreenRect();
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* top = const_cast<Canvas*>(this);
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) top = c;
    return top;
}

int Canvas::effectiveSortingOrder() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return c->effectiveSortingOrder();
    return sortingOrder;
}

long long Canvas::sortKey() const {
    const Canvas* root = rootCanvas();
    const long long mode = root->renderMode == RenderMode::ScreenSpaceOverlay  ? 2
                           : root->renderMode == RenderMode::ScreenSpaceCamera ? 1
                                                                               : 0;
    return mode * (1LL << 33) + static_cast<long long>(effectiveSortingOrder()) + (1LL << 31);
}

Rect Canvas::pixelRect() const {
    if (rootCanvas()->renderMode == RenderMode::WorldSpace) return {};
    return Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

void Canvas::UpdateScreenRect() {
    RectTransform* rt = rectTransform();
    if (!rt || renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float s = scaleFactor_;
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({w / s, h / s});
    if (!(rt->localRotation() == Quaternion{})) rt->SetLocalRotation(Quaternion{});
    if (!(rt->localScale() == Vector3{s, s, s})) rt->SetLocalScale({s, s, s});
    if (!(rt->localPosition() == Vector3{w * 0.5f, h * 0.5f, 0.0f}))
        rt->SetLocalPosition({w * 0.5f, h * 0.5f, 0.0f});
}

void Canvas::ForceUpdateCanvases() {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    auto canvases = rt->FindObjectsOfType<Canvas>();
    for (Canvas* c : canvases) {
        if (!c->isRootCanvas()) continue;
        bool scaled = false;
        for (CanvasScaler* s : c->gameObject()->GetComponents<CanvasScaler>())
            if (s->isActiveAndEnabled()) {
                s->Handle();
                scaled = true;
                break;
            }
        if (!scaled) c->UpdateScreenRect();
    }
    for (Canvas* c : canvases)
        if (c->isRootCanvas()) LayoutRebuilder::ForceRebuildLayoutImmediate(c->rectTransform());
}

void CanvasUpdateSystem::OnRender() {
    Canvas::ForceUpdateCanvases();
}

}  // namespace Engine
