#pragma once
// Channel: the menu camera exists.
#include "core/events/EventChannel.h"
#include "engine/render/Camera.h"

namespace Pellucor::Quarnvane {

class MenuCameraLoadedEvent : public EventChannel<MenuCameraLoadedEvent, Engine::Camera*> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(Engine::Camera* camera);
};

}  // namespace Pellucor::Quarnvane
