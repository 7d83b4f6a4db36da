/*
 * Walks a rect subtree twice per axis, measuring and then placing. The whole horizontal pass ends
 * before the vertical one starts, so heights can be worked out from final widths. Inactive objects
 * are skipped with everything below them.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Collects the pointers before any of them is called, so the callbacks do not run inside the loop
// over the component list.
template <class T>
std::vector<T*> Enabled(GameObject* go) {
    std::vector<T*> out;
    for (auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled()) out.push_back(t);
    return out;
}

// Keeps one throwing component from stopping the layout of the others; the exception is reported
// to the current runtime.
void Guarded(const char* where, auto&& f) {
    try {
        f();
    } catch (...) {
        if (Runtime* rt = Runtime::Current()) rt->ReportException(std::current_exception(), where);
    }
}

void CalculateInputs(RectTransform* rt, int axis) {
    if (!rt->gameObject()->activeInHierarchy()) return;
    // Loops over a copy, so a callback that changes the child list does not upset the iteration.
    for (Transform* c : std::vector<Transform*>(rt->children()))
        if (auto* k = dynamic_cast<RectTransform*>(c)) CalculateInputs(k, axis);
    for (ILayoutElement* e : Enabled<ILayoutElement>(rt->gameObject()))
        Guarded("layout",
                [&] { axis == 0 ? e->CalculateLayoutInputHorizontal() : e->CalculateLayoutInputVertical(); });
}

void SetLayout(RectTransform* rt, int axis) {
    if (!rt->gameObject()->activeInHierarchy()) return;
    // The object's own size first, then the placement of its children.
    for (ILayoutSelfController* s : Enabled<ILayoutSelfController>(rt->gameObject()))
        Guarded("layout", [&] { axis == 0 ? s->SetLayoutHorizontal() : s->SetLayoutVertical(); });
    for (ILayoutGroup* g : Enabled<ILayoutGroup>(rt->gameObject()))
        Guarded("layout", [&] { axis == 0 ? g->SetLayoutHorizontal() : g->SetLayoutVertical(); });
    for (Transform* c : std::vector<Transform*>(rt->children()))
        if (auto* k = dynamic_cast<RectTransform*>(c)) SetLayout(k, axis);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(root, axis);
        SetLayout(root, axis);
    }
}

}  // namespace Engine
