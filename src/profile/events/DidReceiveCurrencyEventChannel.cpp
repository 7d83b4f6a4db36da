/*
 * Records a currency gain as a breadcrumb and then notifies the listeners; gain and total are
 * passed on as given, with no check that they agree.
 */
#include "profile/events/DidReceiveCurrencyEventChannel.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {

void DidReceiveCurrencyEventChannel::RaiseEvent(Wallet::Currency currency, int gain, int total) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(Breadcrumb::Name(currency));
    arguments.push_back(gain);
    arguments.push_back(total);
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(currency, gain, total);
}

}  // namespace Pellucor::Quarnvane
