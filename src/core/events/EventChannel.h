#pragma once
// The common shape of the channel types: one public callback, OnEventRaised, with the channel's
// argument types. PlainEventChannel adds the RaiseEvent of the types that only call their listeners;
// the breadcrumb types declare their own RaiseEvent.
#include "core/events/EventChannelBase.h"
#include "core/events/MulticastCallback.h"
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

template <class Derived, class... Args>
class EventChannel : public Engine::AssetOf<Derived, EventChannelBase> {
public:
    MulticastCallback<Args...> OnEventRaised;
};

template <class Derived, class... Args>
class PlainEventChannel : public EventChannel<Derived, Args...> {
public:
    void RaiseEvent(Args... args) { this->OnEventRaised.Invoke(args...); }
};

}  // namespace Pellucor::Quarnvane
