#pragma once
// Channel: a wallet (or trophy) amount changed.
#include "core/events/EventChannel.h"

namespace Pellucor::Quarnvane {

class WalletChangedEventChannel : public PlainEventChannel<WalletChangedEventChannel> {
public:
    // OnEventRaised(); RaiseEvent calls the listeners and nothing else.
};

}  // namespace Pellucor::Quarnvane
