/*
 * Resolves one layout size out of the several components on an object that may offer one. The
 * getters differ only in the value they hand to Property, which does the choosing.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
// The value of the highest-priority element with an opinion (ties: the largest value).
template <class F>
float Property(const RectTransform* rt, F&& get, float fallback) {
    if (!rt) return fallback;
    int best = std::numeric_limits<int>::min();
    float value = fallback;
    for (auto& c : rt->gameObject()->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        // Disabled behaviours are left out; components that are not behaviours have no such state
        // to check.
        if (!e || (c->IsBehaviour() && !c->isActiveAndEnabled())) continue;
        const float v = get(*e);
        // Written this way round to reject NaN along with negative sizes.
        if (!(v >= 0.0f)) continue;
        const int p = e->layoutPriority();
        // Offers of 200 at priority 0, then 120 and 150 at priority 1, resolve to 150; a -1 at
        // priority 5 is skipped above and does not block them.
        if (p > best) {
            best = p;
            value = v;
        } else if (p == best) {
            value = std::max(value, v);
        }
    }
    return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
    return axis == 0 ? Property(
                           rt, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                     : Property(
                           rt, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    const float pref = axis == 0 ? Property(
                                       rt, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
                                 : Property(
                                       rt, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
    // Min and preferred are resolved separately and may come from different components: min 100
    // with preferred 60 gives 100.
    return std::max(pref, GetMinSize(rt, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    return axis == 0 ? Property(
                           rt, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                     : Property(
                           rt, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rt) {
    // A null rect counts as ignoring layout, so callers leave it out.
    if (!rt) return true;
    for (auto& c : rt->gameObject()->components())
        if (auto* i = dynamic_cast<ILayoutIgnorer*>(c.get());
            i && c->isActiveAndEnabled() && i->ignoreLayout())
            return true;
    return false;
}

}  // namespace Engine
