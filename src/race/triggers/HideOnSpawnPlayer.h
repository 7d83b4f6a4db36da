#pragma once
// Scenery of the race intro (a camera crane, a banner) that disappears when the cars are placed
// on the grid. Put it on the object to hide; it needs nothing else.
#include "core/events/Subscription.h"
#include "engine/core/Component.h"

namespace Pellucor::Quarnvane::Environments::Development::IntroCameraAnimation {

class HideOnSpawnPlayer : public Engine::Behaviour {
public:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnSpawnPlayers();

private:
    Subscription subscription_;
};

}  // namespace Pellucor::Quarnvane::Environments::Development::IntroCameraAnimation
