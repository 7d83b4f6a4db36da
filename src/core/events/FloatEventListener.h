#pragma once
// A scene component that forwards FloatEventChannel to responses wired in scene data. It listens while it
// is enabled; without a channel it does nothing.
#include "core/events/FloatEventChannel.h"
#include "core/events/ResponseList.h"
#include "core/events/Subscription.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"

namespace Pellucor::Quarnvane {

// A response list taking a float.
using FloatEvent = ResponseList<float>;

class FloatEventListener : public Engine::Behaviour {
public:
    Engine::AssetRef<FloatEventChannel> eventChannel;
    FloatEvent OnEventRaised;

    void OnChannelEvent(float value) { OnEventRaised.Invoke(value); }

    void OnEnable() override {
        if (auto* channel = eventChannel.get())
            subscription_ = channel->OnEventRaised.Subscribe(this, &FloatEventListener::OnChannelEvent);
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
