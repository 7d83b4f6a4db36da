#pragma once
// Pieces of the channels' breadcrumb arrays. An absent object gives null.
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/serialization/Enum.h"
#include "engine/serialization/Json.h"

namespace Pellucor::Quarnvane::Breadcrumb {

// The engine object name of an asset or scene object.
Engine::JsonValue ObjectName(const Engine::Object* object);
// The name of the scene object a component sits on.
Engine::JsonValue GameObjectName(const Engine::Component* component);

template <Engine::NamedEnum E>
Engine::JsonValue Name(E value) {
    return Engine::EnumToString(value);
}
template <class E>
requires std::is_enum_v<E> Engine::JsonValue Number(E value) {
    return static_cast<std::underlying_type_t<E>>(value);
}

}  // namespace Pellucor::Quarnvane::Breadcrumb
