/*
 * The breadcrumb gets only the name of the transform's object; subscribers get the pointer, after
 * the breadcrumb is written.
 */
#include "ui/framework/events/MenuCarSpawnedEventChannel.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {

void MenuCarSpawnedEventChannel::RaiseEvent(Engine::Transform* carTransform) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(Breadcrumb::GameObjectName(carTransform));
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(carTransform);
}

}  // namespace Pellucor::Quarnvane
