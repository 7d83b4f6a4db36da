/*
 * Turns object names into JSON values for breadcrumbs, giving a default JsonValue when there is no
 * object to name.
 */
#include "core/events/Breadcrumb.h"

#include "engine/core/GameObject.h"

namespace Pellucor::Quarnvane::Breadcrumb {

Engine::JsonValue ObjectName(const Engine::Object* object) {
    return object ? Engine::JsonValue(object->name) : Engine::JsonValue();
}

// The component is tested before its object; either one being null gives the default value.
Engine::JsonValue GameObjectName(const Engine::Component* component) {
    return component && component->gameObject() ? Engine::JsonValue(component->gameObject()->name)
                                                : Engine::JsonValue();
}

}  // namespace Pellucor::Quarnvane::Breadcrumb
