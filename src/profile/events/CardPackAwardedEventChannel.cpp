/*
 * Records an awarded card pack as a breadcrumb and then passes the pack, source and zone to the
 * listeners.
 */
#include "profile/events/CardPackAwardedEventChannel.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {

void CardPackAwardedEventChannel::RaiseEvent(CardPack* lootBox, const std::string& source, Zone zone) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    // A null pack still adds an empty value, so source and zone keep their positions in the
    // breadcrumb.
    arguments.push_back(lootBox ? Breadcrumb::Number(lootBox->packId) : Engine::JsonValue());
    arguments.push_back(source);
    arguments.push_back(Breadcrumb::Name(zone));
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(lootBox, source, zone);
}

}  // namespace Pellucor::Quarnvane
