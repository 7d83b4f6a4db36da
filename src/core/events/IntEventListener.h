#pragma once
// A scene component that forwards IntEventChannel to responses wired in scene data. It listens while it
// is enabled; without a channel it does nothing.
#include "core/events/IntEventChannel.h"
#include "core/events/ResponseList.h"
#include "core/events/Subscription.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"

namespace Pellucor::Quarnvane {

// A response list taking an int and a bool.
using IntEvent = ResponseList<int, bool>;

class IntEventListener : public Engine::Behaviour {
public:
    Engine::AssetRef<IntEventChannel> eventChannel;
    IntEvent OnEventRaised;

    void OnChannelEvent(int value, bool force) { OnEventRaised.Invoke(value, force); }

    void OnEnable() override {
        if (auto* channel = eventChannel.get())
            subscription_ = channel->OnEventRaised.Subscribe(this, &IntEventListener::OnChannelEvent);
    }
    void OnDisable() override { subscription_.Reset(); }

    template <class V>
    void Fields(V& v) {
        v("eventChannel", eventChannel);
    }

private:
    // Its place on the channel it joined, so it leaves that one even if the asset changed.
    Subscription subscription_;
};

}  // namespace Pellucor::Quarnvane
