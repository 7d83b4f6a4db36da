#pragma once
// Channel: the garage car was spawned.
#include "core/events/EventChannel.h"
#include "engine/core/Transform.h"

namespace Pellucor::Quarnvane {

class MenuCarSpawnedEventChannel : public EventChannel<MenuCarSpawnedEventChannel, Engine::Transform*> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(Engine::Transform* carTransform);
};

}  // namespace Pellucor::Quarnvane
