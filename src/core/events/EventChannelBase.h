#pragma once
// Base of every event-channel asset. Components of different subsystems meet on channels instead of
// holding references to each other: a component subscribes a listener when it is created or
// enabled, removes it when it is destroyed or disabled, and anyone may raise the channel. Raising
// is synchronous; every listener has run when RaiseEvent returns.
//
// Channels live as long as the asset store; nothing clears their listener lists, so every
// subscriber must unsubscribe before it goes away. A Subscription handle (OnEventRaised.Subscribe)
// does that when it is destroyed or reset, and does nothing once the channel itself is gone.
#include <string>

#include "engine/assets/Asset.h"
#include "engine/serialization/Json.h"

namespace Pellucor::Quarnvane {

class EventChannelBase : public Engine::Asset {
public:
    // Written by the designer; the game never reads it.
    std::string Description;

    template <class V>
    void Fields(V& v) {
        v("Description", Description);
    }

protected:
    // The crash-report breadcrumb "<channel name>: <arguments as compact JSON>", written before the
    // listeners run, whether or not there are any.
    void WriteBreadcrumb(const Engine::JsonValue& arguments) const;
};

}  // namespace Pellucor::Quarnvane
