#pragma once
// The component on the player's car that passes the player's controls to the car: steering and
// throttle from the input reader's steering vector, boost presses to the car's drift boost and
// reset presses to a manual respawn. It turns a small steering visualiser, and when the player's
// car finishes it hands the car to the autopilot, which drives on by itself.
#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace Engine {
class Transform;
}

namespace Pellucor::Quarnvane {

namespace Game {
class CarController;
}
class JoystickConfiguration;
class RaceProgress;

class PlayerInput : public Engine::Behaviour {
public:
    // Turned to show the steering; may be absent.
    Engine::Transform* steeringVisualizer = nullptr;
    bool DoSteering = true;
    // The vertical input sets the throttle; while off the car keeps the throttle it sets itself.
    bool DoAcceleration = false;
    // The car on the same object, taken when the component is created.
    Game::CarController* car = nullptr;

    // The registry's joystick configuration.
    JoystickConfiguration* joystickConfig() const;
    // The configuration exists, shows the visualiser and the player steers with the virtual stick.
    bool ShowVisualizer() const;

    // steeringTarget = x clamped to -1..1 and the visualiser turned by x * 60 degrees about the
    // vertical axis (when DoSteering); acceleration = y clamped to 0..1 (when DoAcceleration).
    void OnSteering(Engine::Vector2 steering);
    // A press starts the car's drift boost; releases are ignored.
    void OnBoost(bool pressed);
    void OnReset();
    // The player's own car finished: the autopilot takes over and the visualiser hides. Without a
    // visualiser nothing happens.
    void OnCarFinishedEvent(Game::CarController* finished, RaceProgress* progress);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("DoSteering", DoSteering);
        v("DoAcceleration", DoAcceleration);
    }

private:
    bool listening_ = false;  // input enabled by this component
    SubscriptionList subscriptions_;
};

}  // namespace Pellucor::Quarnvane
