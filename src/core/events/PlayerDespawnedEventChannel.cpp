/*
 * Records a despawned car as a two-element breadcrumb, then calls the listeners.
 */
#include "core/events/PlayerDespawnedEventChannel.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {

void PlayerDespawnedEventChannel::RaiseEvent(Game::CarController* car) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(Breadcrumb::PlayerName(car));
    arguments.push_back(Breadcrumb::IsLocalPlayer(car));
    // Written first, so it exists even if a listener throws.
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(car);
}

}  // namespace Pellucor::Quarnvane
