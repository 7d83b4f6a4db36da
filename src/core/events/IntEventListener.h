#pragma once
// A scene component that forwards IntEventChannel to responses wired in scene data. It listens while it
// is enabled; without a channel it does nothing.
#include "core/events/IntEventChannel.h"
#include "core/events/ResponseList.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Pellucor::Quarnvane {

// A response list taking an int and a bool.
using IntEvent = ResponseList<int, bool>;

class IntEventListener : public Engine::Behaviour {
public:
    Engine::AssetRef<IntEventChannel> eventChannel;
    IntEvent OnEventRaised;

    void OnChannelEvent(int value, bool force) { OnEventRaised.Invoke(value, force); }

    void OnEnable() override {
        if (auto* channel = eventChannel.get()) {
            channel->OnEventRaised.Add(this, &IntEventListener::OnChannelEvent);
            subscribed_ = channel;
        }
    }
    void OnDisable() override {
        if (auto* channel = subscribed_.get())
            channel->OnEventRaised.Remove(this, &IntEventListener::OnChannelEvent);
        subscribed_ = nullptr;
    }

    template <class V>
    void Fields(V& v) {
        v("eventChannel", eventChannel);
    }

private:
    // The channel it listens to, so it leaves the same one; reads null if that asset went away.
    Engine::Ref<IntEventChannel> subscribed_;
};

}  // namespace Pellucor::Quarnvane
