#pragma once
// Channel of the reward track: tokens received, a tier claimed, the stash reset. It has three
// callbacks and no OnEventRaised.
#include "core/events/EventChannelBase.h"
#include "core/events/MulticastCallback.h"
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class QuarnStashEventChannel : public Engine::AssetOf<QuarnStashEventChannel, EventChannelBase> {
public:
    MulticastCallback<int> OnTokensReceivedEventRaised;     // (tokens)
    MulticastCallback<int, int> OnStashClaimedEventRaised;  // (tokens, tierIndex)
    MulticastCallback<int> OnStashResetEventRaised;         // (toTierIndex)

    void RaiseTokensReceivedEvent(int tokens) { OnTokensReceivedEventRaised.Invoke(tokens); }
    void RaiseStashClaimedEvent(int tokens, int tierIndex) {
        OnStashClaimedEventRaised.Invoke(tokens, tierIndex);
    }
    void RaiseStashResetEvent(int toTierIndex) { OnStashResetEventRaised.Invoke(toTierIndex); }
};

}  // namespace Pellucor::Quarnvane
