/*
 * Copies the authored levels of each group once, in Awake, and later puts either the full list or
 * the list without its first level into the group. SetMode works on those copies, so Awake has to
 * run first; until then there is nothing to switch.
 */
#include "presentation/cars/CarLodController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace Pellucor::Quarnvane {

void CarLodController::Awake() {
    lodGroupSettings.clear();
    for (Engine::LODGroup* group : gameObject()->GetComponentsInChildren<Engine::LODGroup>(true)) {
        LodGroupSettings s;
        s.lodGroup = group;
        s.defaultLods = group->lods;
        // Levels 0, 1, 2 leave 1 and 2 for racing. An empty group is copied from begin() itself,
        // since begin() + 1 would pass the end.
        s.ingameLods.assign(group->lods.begin() + (group->lods.empty() ? 0 : 1), group->lods.end());
        lodGroupSettings.push_back(std::move(s));
    }
}

void CarLodController::SetMode(Mode mode) {
    for (LodGroupSettings& s : lodGroupSettings) s.SetMode(mode);
}

void CarLodController::LodGroupSettings::SetMode(Mode mode) {
    if (!lodGroup) return;
    // The racing list leaves these renderers out, so their objects are switched directly.
    auto setFirstLevelActive = [this](bool active) {
        if (defaultLods.empty()) return;
        for (const Engine::Ref<Engine::Renderer>& r : defaultLods.front().renderers)
            if (r) r->gameObject()->SetActive(active);
    };
    switch (mode) {
        case Mode::Culled:
            lodGroup->SetEnabled(false);
            for (Engine::Renderer* r :
                 lodGroup->gameObject()->GetComponentsInChildren<Engine::Renderer>(true))
                r->SetEnabled(false);
            // Returning here skips the loop at the end, which would switch the renderers on again.
            return;
        case Mode::Garage:
            lodGroup->SetEnabled(true);
            lodGroup->forcedLevel = 0;
            lodGroup->lods = defaultLods;
            setFirstLevelActive(true);
            break;
        case Mode::Racing:
            lodGroup->SetEnabled(true);
            lodGroup->forcedLevel = -1;
            lodGroup->lods = ingameLods;
            setFirstLevelActive(false);
            break;
    }
    // Renderers a culled car switched off come back with the group.
    for (const Engine::LOD& lod : lodGroup->lods)
        for (const Engine::Ref<Engine::Renderer>& r : lod.renderers)
            if (r) r->SetEnabled(true);
}

}  // namespace Pellucor::Quarnvane
