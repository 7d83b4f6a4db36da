/*
 * Writes the name of the camera's object to the breadcrumb, then hands the camera pointer itself
 * to the subscribers.
 */
#include "ui/framework/events/MenuCameraLoadedEvent.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {

void MenuCameraLoadedEvent::RaiseEvent(Engine::Camera* camera) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(Breadcrumb::GameObjectName(camera));
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(camera);
}

}  // namespace Pellucor::Quarnvane
