#include "core/events/Breadcrumb.h"

#include "engine/core/GameObject.h"
#include "race/CarController.h"

namespace Pellucor::Quarnvane::Breadcrumb {

Engine::JsonValue ObjectName(const Engine::Object* object) {
    return object ? Engine::JsonValue(object->name) : Engine::JsonValue();
}

Engine::JsonValue GameObjectName(const Engine::Component* component) {
    return component && component->gameObject() ? Engine::JsonValue(component->gameObject()->name)
                                                : Engine::JsonValue();
}

Engine::JsonValue PlayerName(const Game::CarController* car) {
    return car ? Engine::JsonValue(car->profile.playerName) : Engine::JsonValue();
}

Engine::JsonValue IsLocalPlayer(const Game::CarController* car) {
    return car ? Engine::JsonValue(car->profile.isLocalPlayer) : Engine::JsonValue();
}

}  // namespace Pellucor::Quarnvane::Breadcrumb
