#pragma once
// The garage's tilted interface: PerspectiveCanvas shows its object on the car selection and the
// garage and hides it once a track has loaded; PerspectiveUICam turns its camera on in the garage
// only. Both stay subscribed while hidden.
#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "ui/framework/MenuScreen.h"

namespace Engine {
class Camera;
}

namespace Pellucor::Quarnvane::UI {

class PerspectiveCanvas : public Engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override { subscriptions_.Clear(); }
    void OnScreenChanged(MenuScreen screen);
    void OnTrackLoaded();

private:
    SubscriptionList subscriptions_;
};

class PerspectiveUICam : public Engine::Behaviour {
public:
    Engine::Camera* perspectiveCam = nullptr;

    void Awake() override;
    void OnDestroy() override { subscriptions_.Clear(); }
    void OnScreenChanged(MenuScreen screen);

private:
    SubscriptionList subscriptions_;
};

}  // namespace Pellucor::Quarnvane::UI
