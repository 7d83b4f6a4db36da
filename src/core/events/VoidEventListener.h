#pragma once
// A scene component that forwards VoidEventChannel to responses wired in scene data. It listens while it
// is enabled; without a channel it does nothing.
#include "core/events/ResponseList.h"
#include "core/events/VoidEventChannel.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Pellucor::Quarnvane {

// A response list without arguments.
using VoidEvent = ResponseList<>;

class VoidEventListener : public Engine::Behaviour {
public:
    Engine::AssetRef<VoidEventChannel> eventChannel;
    VoidEvent OnEventRaised;

    void OnChannelEvent() { OnEventRaised.Invoke(); }

    void OnEnable() override {
        if (auto* channel = eventChannel.get()) {
            channel->OnEventRaised.Add(this, &VoidEventListener::OnChannelEvent);
            subscribed_ = channel;
        }
    }
    void OnDisable() override {
        if (auto* channel = subscribed_.get())
            channel->OnEventRaised.Remove(this, &VoidEventListener::OnChannelEvent);
        subscribed_ = nullptr;
    }

    template <class V>
    void Fields(V& v) {
        v("eventChannel", eventChannel);
    }

private:
    // The channel it listens to, so it leaves the same one; reads null if that asset went away.
    Engine::Ref<VoidEventChannel> subscribed_;
};

}  // namespace Pellucor::Quarnvane
