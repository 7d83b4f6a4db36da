/*
 * Turns the frame's pointer events into handler calls on UI objects. OnInput brings the layouts up
 * to date, then passes each event to ProcessPointerEvent, which raycasts for the topmost object
 * and runs Press, Move, Drag or Release on the state kept for that pointer id. That state carries
 * the press, drag and hover targets from one event to the next, so events must be handled in
 * order. Targets are held as references that are read again after handlers run, since a handler
 * may change them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"

namespace Engine {

namespace {

// Sibling indices from the scene root down: later paths are drawn later, so they are on top.
std::vector<int> HierarchyPath(const GameObject* go) {
    std::vector<int> path;
    // Vectors compare at the first level that differs, and a prefix is the smaller one, so a child
    // at {0, 2, 1} counts as above its parent at {0, 2}.
    for (Transform* t = go->transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

bool IsSelfOrAncestor(const Transform* ancestor, const Transform* t) {
    for (; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

// The nearest object that contains both, which may be one of the two; null if either is null or
// they share no ancestor.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = a->transform(); t; t = t->parent())
        if (IsSelfOrAncestor(t, b->transform())) return t->gameObject();
    return nullptr;
}

// The cameras drawing to the screen whose viewport holds the point, in the order the render system
// draws them: base cameras by depth (ties in the order they were enabled), each followed by its
// stack of overlays.
std::vector<Camera*> ScreenCamerasAt(Vector2 p) {
    std::vector<Camera*> bases, out;
    for (Camera* c : Camera::allCameras())
        if (c->renderType == CameraRenderType::Base && c->isActiveAndEnabled() && !c->targetTexture)
            bases.push_back(c);
    std::stable_sort(bases.begin(), bases.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* base : bases) {
        out.push_back(base);
        for (const Ref<Camera>& overlay : base->cameraStack)
            if (Camera* o = overlay.get();
                o && o->renderType == CameraRenderType::Overlay && o->isActiveAndEnabled())
                out.push_back(o);
    }
    // Each camera is tested on its own after the order is settled, so an overlay can hold the
    // point even where its base camera does not.
    std::erase_if(out, [&](Camera* c) { return !c->pixelRect().Contains(p); });
    return out;
}

}  // namespace

GameObject* BaseEventData::selectedObject() const {
    return eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
}

EventSystem* EventSystem::current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindSystem<EventSystem>() : nullptr;
}

void EventSystem::OnInput() {
    if (!sendEvents) return;
    InputSystem* input = Runtime::Get().FindSystem<InputSystem>();
    // Frames without pointer events stop here and skip the layout pass.
    if (!input || input->pointerEventsThisFrame().empty()) return;
    // Hit tests read the rectangles, so these must match the current screen and layout first.
    Canvas::ForceUpdateCanvases();
    // A copy, so the loop does not depend on the input system's list staying unchanged while
    // handlers run.
    const std::vector<PointerEvent> events = input->pointerEventsThisFrame();
    for (const PointerEvent& e : events) ProcessPointerEvent(e);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) const {
    struct Hit {
        RaycastResult r;
        std::vector<int> path;
        int camera = -1;              // in drawing order; -1 for screen-space canvases, drawn over all
        float canvasDistance = 0.0f;  // from the camera's eye to the world-space canvas
    };
    std::vector<Hit> hits;
    Runtime* rt = Runtime::Current();
    if (!rt) return {};
    // Filled at the first world-space graphic that gets that far, so a UI made of screen-space
    // canvases never builds it.
    std::vector<Camera*> cameras;
    bool camerasFound = false;
    for (Graphic* g : rt->FindObjectsOfType<Graphic>()) {
        if (!g->raycastTarget) continue;
        Canvas* c = g->canvas();
        if (!c) continue;
        Canvas* root = c->rootCanvas();
        if (!root->isActiveAndEnabled() || !CanvasGroup::GroupsBlockRaycasts(g->gameObject())) continue;
        Hit h;
        if (root->renderMode != RenderMode::WorldSpace) {
            if (!g->Raycast(p)) continue;
        } else {
            // Cast from the last-drawn camera that draws the canvas's layer: what it draws is on top.
            if (!std::exchange(camerasFound, true)) cameras = ScreenCamerasAt(p);
            const int layer = root->gameObject()->layer();
            // Runs from the last-drawn camera back and stops at the first hit; a camera that
            // misses or does not draw the layer hands over to the one before it.
            for (int i = static_cast<int>(cameras.size()) - 1; i >= 0 && h.camera < 0; --i) {
                Camera* cam = cameras[static_cast<size_t>(i)];
                if (!cam->cullingMask.Contains(layer)) continue;
                const Ray ray = cam->ScreenPointToRay({p.x, p.y, 0});
                float distance = 0.0f;
                // Beyond the far plane the camera draws nothing, so a hit there does not count.
                if (!g->Raycast(ray, distance) || distance > cam->farClipPlane) continue;
                h.camera = i;
                h.r.eventCamera = cam;
                h.r.distance = distance;
                h.r.worldPosition = ray.GetPoint(distance);
                // Measured to the root canvas and not to the hit point, so graphics of one canvas
                // tie here and fall through to hierarchy order, even when the canvas is tilted.
                h.canvasDistance =
                    Vector3::Distance(cam->transform()->position(), root->transform()->position());
            }
            if (h.camera < 0) continue;
        }
        h.r.gameObject = g->gameObject();
        h.r.graphic = g;
        h.r.screenPosition = p;
        // The key of the graphic's own canvas, not the root's, so a nested canvas that overrides
        // sorting is ranked by its own order.
        h.r.sortKey = c->sortKey();
        h.path = HierarchyPath(g->gameObject());
        hits.push_back(std::move(h));
    }
    // As drawn, last on top: screen-space canvases over the cameras, later cameras over earlier ones,
    // then by canvas sorting (world-space canvases of equal sorting nearer first), then hierarchy.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        // Hits from cameras 0, 1 and -1 come out as -1, 1, 0.
        if (a.camera != b.camera) return a.camera < 0 || (b.camera >= 0 && a.camera > b.camera);
        if (a.r.sortKey != b.r.sortKey) return a.r.sortKey > b.r.sortKey;
        if (a.canvasDistance != b.canvasDistance) return a.canvasDistance < b.canvasDistance;
        return a.path > b.path;
    });
    std::vector<RaycastResult> out;
    for (size_t i = 0; i < hits.size(); ++i) {
        // Numbered after sorting, so index 0 is the topmost hit.
        hits[i].r.index = static_cast<int>(i);
        out.push_back(hits[i].r);
    }
    return out;
}

// False for a pointer that has sent no event yet, and for a finger that was lifted, as its entry
// is erased.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.pointerCurrentRaycast.isValid();
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // Calls made from inside OnDeselect or OnSelect are ignored, which keeps one change from
    // nesting in another. Handlers of the first still see the old selection, those of the second
    // the new one.
    if (selecting_ || go == selected_.get()) return;
    selecting_ = true;
    BaseEventData data;
    data.eventSystem = this;
    if (GameObject* old = selected_.get())
        ExecuteEvents::Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
    selected_ = go;
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, data, &ISelectHandler::OnSelect);
    selecting_ = false;
}

void EventSystem::ProcessPointerEvent(const PointerEvent& e) {
    // Must be asked before the subscript below, which creates the entry.
    const bool isNew = pointers_.find(e.pointerId) == pointers_.end();
    PointerState& state = pointers_[e.pointerId];
    PointerEventData& d = state.data;
    d.eventSystem = this;
    d.pointerId = e.pointerId;
    d.button = PointerButton::Left;
    d.used = false;
    // A finger can land far from where it last was, so a press starts with no movement instead of
    // a jump.
    d.delta = isNew || e.phase == TouchPhase::Began ? Vector2{} : e.position - d.position;
    d.position = e.position;
    const auto hits = RaycastAll(e.position);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* current = d.pointerCurrentRaycast.gameObject.get();
    const bool touch = e.device == Device::Touchscreen;

    switch (e.phase) {
        case TouchPhase::Began:
            if (state.down) Release(d, current, true);  // a press we never saw end
            state.down = true;
            Press(d, current, e.time);
            break;
        case TouchPhase::Moved:
            // A mouse hovers without a button held, while a touch has a position only as long as
            // it is down.
            if (state.down || !touch) Move(d, current);
            if (state.down) Drag(d);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            // An end without a press that was seen has nothing to release.
            if (!state.down) break;
            state.down = false;
            Release(d, current, e.phase == TouchPhase::Canceled);
            if (touch) {
                // Comes before the erase, since d lives inside the entry. Other devices keep
                // theirs, so hover and click history carry on after the release.
                EnterExit(d, nullptr);  // the finger leaves the screen
                pointers_.erase(e.pointerId);
            }
            break;
        default:
            break;
    }
}

void EventSystem::Press(PointerEventData& d, GameObject* current, double time) {
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;

    // A press elsewhere takes the selection away.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(current) != selected_.get())
        SetSelectedGameObject(nullptr);
    // A touch reaches Press with no hover yet, so the enter events go out before the press.
    if (d.pointerEnter.get() != current) EnterExit(d, current);

    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(current, d, &IPointerDownHandler::OnPointerDown);
    // If nothing handles the press itself, the click handler becomes the pressed object, as
    // Release clicks only an object that was recorded here.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    // With a multiClickTime of 0.3, presses on one object at 0, 0.2 and 0.6 seconds count 1, 2 and
    // 1. It compares with lastPress because Release clears pointerPress.
    if (pressed && pressed == d.lastPress.get() && time - d.clickTime < multiClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = time;
    d.lastPress = pressed;
    d.pointerPress = pressed;
    d.rawPointerPress = current;

    // Looked up apart from the pressed object, so a press on a button can still drag a container
    // around it.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    if (GameObject* drag = d.pointerDrag.get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

// Sends up, then either click or drop, then end of drag. The drag fields are cleared last, so drop
// and end handlers can still read what was dragged. A cancel sends no click or drop but does end
// the press and the drag.
void EventSystem::Release(PointerEventData& d, GameObject* current, bool canceled) {
    if (GameObject* press = d.pointerPress.get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
    // A click needs the release to land where the press did: the click handler under the pointer
    // now must be the pressed object.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    GameObject* press = d.pointerPress.get();
    if (!canceled && press && press == clickHandler && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick);
    else if (!canceled && d.pointerDrag && d.dragging)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(current, d, &IDropHandler::OnDrop);
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
    d.dragging = false;
    d.pointerDrag = nullptr;
}

void EventSystem::Move(PointerEventData& d, GameObject* current) {
    EnterExit(d, current);
}

void EventSystem::Drag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.get();
    if (!drag || !d.IsPointerMoving()) return;
    if (!d.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Squares are compared to save a root: with a threshold of 10, a move of (6, 8) gives 100
        // and starts the drag.
        if (!d.useDragThreshold || (d.position - d.pressPosition).sqrMagnitude() >= threshold * threshold) {
            // Runs before dragging is set, and the same event then goes on to OnDrag, so the first
            // movement is not lost.
            ExecuteEvents::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
            d.dragging = true;
        }
    }
    if (!d.dragging) return;
    // Once dragging, the press no longer leads to a click.
    if (GameObject* press = d.pointerPress.get(); press && press != d.pointerDrag.get()) {
        // The pressed object gets its up event now, because clearing pointerPress means Release
        // will not send it one. An object that is both pressed and dragged keeps its press.
        ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    if (GameObject* target = d.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(target, d, &IDragHandler::OnDrag);
}

// Moves the hover from the old object to the new one and tells only the objects whose state
// changes. Going from C to D, both children of B, sends exit to C and enter to D, while B and its
// ancestors hear nothing.
void EventSystem::EnterExit(PointerEventData& d, GameObject* newEnter) {
    GameObject* old = d.pointerEnter.get();
    if (!newEnter || !old) {
        // Leave everything hovered.
        const auto hovered = d.hovered;
        for (const auto& ref : hovered)
            if (GameObject* h = ref.get())
                ExecuteEvents::Execute<IPointerExitHandler>(h, d, &IPointerExitHandler::OnPointerExit);
        d.hovered.clear();
        d.pointerEnter = nullptr;
        if (!newEnter) return;
        old = nullptr;
    }
    if (old == newEnter) return;
    GameObject* common = CommonRoot(old, newEnter);
    if (old) {
        // Exits run from the innermost object up to, but not including, the shared ancestor; with
        // none shared, up to the scene root.
        for (Transform* t = old->transform(); t && t->gameObject() != common; t = t->parent()) {
            GameObject* g = t->gameObject();
            ExecuteEvents::Execute<IPointerExitHandler>(g, d, &IPointerExitHandler::OnPointerExit);
            d.hovered.erase(std::remove(d.hovered.begin(), d.hovered.end(), Ref<GameObject>(g)),
                            d.hovered.end());
        }
    }
    d.pointerEnter = newEnter;
    // The chain is collected before any handler runs, so one that reparents objects cannot change
    // who is told.
    std::vector<GameObject*> entering;
    for (Transform* t = newEnter->transform(); t && t->gameObject() != common; t = t->parent())
        entering.push_back(t->gameObject());
    for (GameObject* g : entering) {
        ExecuteEvents::Execute<IPointerEnterHandler>(g, d, &IPointerEnterHandler::OnPointerEnter);
        d.hovered.emplace_back(g);
    }
}

}  // namespace Engine
