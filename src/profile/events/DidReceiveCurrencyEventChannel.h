#pragma once
// Channel: currency was gained, with the new total.
#include "core/events/EventChannel.h"
#include "profile/Wallet.h"

namespace Pellucor::Quarnvane {

class DidReceiveCurrencyEventChannel
    : public EventChannel<DidReceiveCurrencyEventChannel, Wallet::Currency, int, int> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(Wallet::Currency currency, int gain, int total);
};

}  // namespace Pellucor::Quarnvane
