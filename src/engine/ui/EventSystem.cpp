#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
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
    for (Transform* t = go->transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

bool IsSelfOrAncestor(const Transform* ancestor, const Transform* t) {
    for (; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = a->transform(); t; t = t->parent())
        if (IsSelfOrAncestor(t, b->transform())) return t->gameObject();
    return nullptr;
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
    if (!input || input->pointerEventsThisFrame().empty()) return;
    Canvas::ForceUpdateCanvases();
    const std::vector<PointerEvent> events = input->pointerEventsThisFrame();
    for (const PointerEvent& e : events) ProcessPointerEvent(e);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) const {
    struct Hit {
        RaycastResult r;
        std::vector<int> path;
    };
    std::vector<Hit> hits;
    Runtime* rt = Runtime::Current();
    if (!rt) return {};
    for (Graphic* g : rt->FindObjectsOfType<Graphic>()) {
        if (!g->raycastTarget) continue;
        Canvas* c = g->canvas();
        if (!c) continue;
        Canvas* root = c->rootCanvas();
        if (!root->isActiveAndEnabled() || root->renderMode == RenderMode::WorldSpace) continue;
        if (!CanvasGroup::GroupsBlockRaycasts(g->gameObject()) || !g->Raycast(p)) continue;
        Hit h;
        h.r.gameObject = g->gameObject();
        h.r.graphic = g;
        h.r.screenPosition = p;
        h.r.sortKey = c->sortKey();
        h.path = HierarchyPath(g->gameObject());
        hits.push_back(std::move(h));
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.r.sortKey != b.r.sortKey) return a.r.sortKey > b.r.sortKey;
        return a.path > b.path;
    });
    std::vector<RaycastResult> out;
    for (size_t i = 0; i < hits.size(); ++i) {
        hits[i].r.index = static_cast<int>(i);
        out.push_back(hits[i].r);
    }
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.pointerCurrentRaycast.isValid();
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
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
    const bool isNew = pointers_.find(e.pointerId) == pointers_.end();
    PointerState& state = pointers_[e.pointerId];
    PointerEventData& d = state.data;
    d.eventSystem = this;
    d.pointerId = e.pointerId;
    d.button = PointerButton::Left;
    d.used = false;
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
            if (state.down || !touch) Move(d, current);
            if (state.down) Drag(d);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!state.down) break;
            state.down = false;
            Release(d, current, e.phase == TouchPhase::Canceled);
            if (touch) {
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
    if (d.pointerEnter.get() != current) EnterExit(d, current);

    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(current, d, &IPointerDownHandler::OnPointerDown);
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    if (pressed && pressed == d.lastPress.get() && time - d.clickTime < multiClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = time;
    d.lastPress = pressed;
    d.pointerPress = pressed;
    d.rawPointerPress = current;

    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    if (GameObject* drag = d.pointerDrag.get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Release(PointerEventData& d, GameObject* current, bool canceled) {
    if (GameObject* press = d.pointerPress.get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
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
        if (!d.useDragThreshold || (d.position - d.pressPosition).sqrMagnitude() >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
            d.dragging = true;
        }
    }
    if (!d.dragging) return;
    // Once dragging, the press no longer leads to a click.
    if (GameObject* press = d.pointerPress.get(); press && press != d.pointerDrag.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    if (GameObject* target = d.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(target, d, &IDragHandler::OnDrag);
}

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
        for (Transform* t = old->transform(); t && t->gameObject() != common; t = t->parent()) {
            GameObject* g = t->gameObject();
            ExecuteEvents::Execute<IPointerExitHandler>(g, d, &IPointerExitHandler::OnPointerExit);
            d.hovered.erase(std::remove(d.hovered.begin(), d.hovered.end(), Ref<GameObject>(g)),
                            d.hovered.end());
        }
    }
    d.pointerEnter = newEnter;
    std::vector<GameObject*> entering;
    for (Transform* t = newEnter->transform(); t && t->gameObject() != common; t = t->parent())
        entering.push_back(t->gameObject());
    for (GameObject* g : entering) {
        ExecuteEvents::Execute<IPointerEnterHandler>(g, d, &IPointerEnterHandler::OnPointerEnter);
        d.hovered.emplace_back(g);
    }
}

}  // namespace Engine
