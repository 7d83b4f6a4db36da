/*
 * Decides which canvases are roots and how they sort, and drives the per-frame pass that scales
 * them and lays them out. Enabled canvases sit in the sorted list of CanvasUpdateSystem, whose
 * OnRender calls ForceUpdateCanvases. That copies the list, fits each root to the screen through
 * its scaler or UpdateScreenRect, and only then rebuilds the layouts, which start from the root's
 * size. Root status is never stored: each query walks the parents, so a canvas switched on or off
 * counts at once.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdateSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Engine {

namespace {

// The first (or last) enabled canvas on the object, without collecting them into a list: these
// walks run for every canvas each frame.
Canvas* EnabledCanvasOn(const GameObject* go, bool last) {
    Canvas* found = nullptr;
    for (const auto& c : go->components()) {
        auto* canvas = dynamic_cast<Canvas*>(c.get());
        if (!canvas || !canvas->IsAlive() || !canvas->enabled()) continue;
        if (!last) return canvas;
        found = canvas;
    }
    return found;
}

// Scene-wide search order: objects by creation, then components by creation.
bool CreatedBefore(const Canvas* a, const Canvas* b) {
    const auto ga = a->gameObject()->GetInstanceID(), gb = b->gameObject()->GetInstanceID();
    return ga != gb ? ga < gb : a->GetInstanceID() < b->GetInstanceID();
}

}  // namespace

void Canvas::Awake() {
    UIBehaviour::Awake();
    Runtime& rt = Runtime::Get();
    // Asking for both systems here means that a scene with a canvas gets layout and pointer events
    // without further setup.
    rt.GetSystem<CanvasUpdateSystem>();
    rt.GetSystem<EventSystem>();
}

void Canvas::OnEnable() {
    Runtime::Get().GetSystem<CanvasUpdateSystem>().Register(this);
    UpdateScreenRect();
}

void Canvas::OnDisable() {
    // These lookups may come back null, so disabling a canvas does not bring a system into being
    // just to leave it.
    if (Runtime* rt = Runtime::Current())
        if (auto* system = rt->FindSystem<CanvasUpdateSystem>()) system->Unregister(this);
}

void Canvas::SetScaleFactor(float s) {
    if (!std::isfinite(s) || s <= 0.0f) return;
    scaleFactor_ = s;
    UpdateScreenRect();
}

// Only enabled canvases above count, so a nested canvas becomes a root while those above it are
// disabled.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        if (EnabledCanvasOn(t->gameObject(), false)) return false;
    return true;
}

// The walk goes on to the top and overwrites its result at each hit, so the outermost enabled
// canvas wins, or this one if there is none above.
Canvas* Canvas::rootCanvas() const {
    Canvas* top = const_cast<Canvas*>(this);
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        if (Canvas* c = EnabledCanvasOn(t->gameObject(), true)) top = c;
    return top;
}

// Asks the nearest enabled canvas above, which may itself override sorting or pass the question
// further up; the recursion ends at the root at the latest.
int Canvas::effectiveSortingOrder() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = EnabledCanvasOn(t->gameObject(), false)) return c->effectiveSortingOrder();
    return sortingOrder;
}

int Canvas::effectiveSortingLayerID() const {
    if (overrideSorting || isRootCanvas()) return sortingLayerID;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = EnabledCanvasOn(t->gameObject(), false)) return c->effectiveSortingLayerID();
    return sortingLayerID;
}

long long Canvas::sortKey() const {
    const Canvas* root = rootCanvas();
    const long long mode = root->renderMode == RenderMode::ScreenSpaceOverlay  ? 2
                           : root->renderMode == RenderMode::ScreenSpaceCamera ? 1
                                                                               : 0;
    // Mode, 16 bits of sorting layer and 32 bits of order, each made non-negative.
    const long long layer = std::clamp(effectiveSortingLayerID(), -32768, 32767) + 32768LL;
    const long long order = static_cast<long long>(effectiveSortingOrder()) + (1LL << 31);
    // Layer and order together fill bits 0 to 47, so neither can carry into the mode at bit 49: a
    // camera canvas at the highest layer and order still sorts below an overlay at the lowest.
    return (mode << 49) + (layer << 32) + order;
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
    // A 1920 x 1080 screen at scale factor 2 gives a size of 960 x 540, scale 2 and position (960,
    // 540), which covers the screen exactly.
    rt->SetSizeDelta({w / s, h / s});
    if (!(rt->localRotation() == Quaternion{})) rt->SetLocalRotation(Quaternion{});
    if (!(rt->localScale() == Vector3{s, s, s})) rt->SetLocalScale({s, s, s});
    if (!(rt->localPosition() == Vector3{w * 0.5f, h * 0.5f, 0.0f}))
        rt->SetLocalPosition({w * 0.5f, h * 0.5f, 0.0f});
}

void Canvas::ForceUpdateCanvases() {
    Runtime* rt = Runtime::Current();
    auto* system = rt ? rt->FindSystem<CanvasUpdateSystem>() : nullptr;
    if (!system || system->canvases().empty()) return;
    // A copy, as scalers and layout callbacks may switch canvases on and off; its buffer is kept
    // from frame to frame.
    std::vector<Canvas*> canvases = std::move(system->snapshot_);
    // While the buffer is out, snapshot_ is empty, so a nested call works on a vector of its own
    // instead of clearing this one.
    canvases.clear();
    for (Canvas* c : system->canvases())
        if (c->gameObject()->scene()) canvases.push_back(c);
    for (Canvas* c : canvases) {
        if (!c->isRootCanvas()) continue;
        bool scaled = false;
        // The first enabled scaler on the object wins. SetScaleFactor refits the rectangle itself,
        // so the plain fit below is for roots without one.
        for (CanvasScaler* s : c->gameObject()->GetComponents<CanvasScaler>())
            if (s->isActiveAndEnabled()) {
                s->Handle();
                scaled = true;
                break;
            }
        if (!scaled) c->UpdateScreenRect();
    }
    // A second loop, so that all scaling is done before any layout; it asks for the root again
    // because the first loop may have changed the answer.
    for (Canvas* c : canvases)
        if (c->isRootCanvas()) LayoutRebuilder::ForceRebuildLayoutImmediate(c->rectTransform());
    system->snapshot_ = std::move(canvases);
}

void CanvasUpdateSystem::OnRender() {
    // Without a back end that draws, nobody sees the layout: a headless run skips it (game code
    // that needs it up to date still calls ForceUpdateCanvases).
    Runtime* rt = Runtime::Current();
    if (const RenderSystem* render = rt ? rt->FindSystem<RenderSystem>() : nullptr;
        render && !render->drawsCameras())
        return;
    Canvas::ForceUpdateCanvases();
}

void CanvasUpdateSystem::Register(Canvas* canvas) {
    if (!canvas || std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
    // Inserting at the upper bound keeps the list sorted at all times, whatever order canvases are
    // enabled in.
    canvases_.insert(std::upper_bound(canvases_.begin(), canvases_.end(), canvas, CreatedBefore), canvas);
}

void CanvasUpdateSystem::Unregister(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

}  // namespace Engine
