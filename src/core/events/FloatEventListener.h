#pragma once
// A scene component that forwards FloatEventChannel to responses wired in scene data. It listens while it
// is enabled; without a channel it does nothing.
#include "core/events/FloatEventChannel.h"
#include "core/events/ResponseList.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Pellucor::Quarnvane {

// A response list taking a float.
using FloatEvent = ResponseList<float>;

class FloatEventListener : public Engine::Behaviour {
public:
    Engine::AssetRef<FloatEventChannel> eventChannel;
    FloatEvent OnEventRaised;

    void OnChannelEvent(float value) { OnEventRaised.Invoke(value); }

    void OnEnable() override {
        if (auto* channel = eventChannel.get()) {
            channel->OnEventRaised.Add(this, &FloatEventListener::OnChannelEvent);
            subscribed_ = channel;
        }
    }
    void OnDisable() override {
        if (auto* channel = subscribed_.get())
            channel->OnEventRaised.Remove(this, &FloatEventListener::OnChannelEvent);
        subscribed_ = nullptr;
    }

    template <class V>
    void Fields(V& v) {
        v("eventChannel", eventChannel);
    }

private:
    // The channel it listens to, so it leaves the same one; reads null if that asset went away.
    Engine::Ref<FloatEventChannel> subscribed_;
};

}  // namespace Pellucor::Quarnvane
