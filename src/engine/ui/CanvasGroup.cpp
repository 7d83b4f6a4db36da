/*
 * Folds the settings of the enabled groups above an object into one value. The three queries share
 * one upward walk and start from 1 or true, so an object without groups, or a null one, is opaque,
 * interactive and blocking.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace Engine {

namespace {
// Calls f for each enabled group from the object upwards until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject* go, F&& f) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        // A flag rather than a return, so the other groups on the same object still count before
        // the walk ends.
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            f(*g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

void CanvasGroup::SetAlpha(float a) {
    alpha_ = std::isnan(a) ? 0.0f : Mathf::Clamp01(a);
}

float CanvasGroup::GroupAlpha(const GameObject* go) {
    float a = 1.0f;
    // Two nested groups at 0.5 give 0.25.
    ForEachGroup(go, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace Engine
