/*
 * Records a card pack and its zone as a breadcrumb, then notifies the listeners with the same
 * pair.
 */
#include "profile/events/CardPackEventChannel.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {

void CardPackEventChannel::RaiseEvent(CardPack* cardPack, Zone zone) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    // A null pack leaves an empty first value, keeping the zone second.
    arguments.push_back(cardPack ? Breadcrumb::Name(cardPack->packId) : Engine::JsonValue());
    arguments.push_back(Breadcrumb::Name(zone));
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(cardPack, zone);
}

}  // namespace Pellucor::Quarnvane
