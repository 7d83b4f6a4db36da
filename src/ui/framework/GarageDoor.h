#pragma once
// The curtain that hides a screen change. MainMenu and Garage switch between each other at once
// with the door open; every other change closes the door, switches the screen when it is closed and
// leaves it closed until the new screen asks for it to open. A request while the door moves is
// folded into the motion. The motion runs on scaled time.
#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/serialization/Enum.h"
#include "ui/framework/MenuScreen.h"

namespace Engine {
class Transform;
}

namespace Pellucor::Quarnvane::UI {

class GarageDoor : public Engine::Behaviour {
public:
    enum class State { Closed = 0, Open = 1, Opening = 2, Closing = 3 };

    Engine::AnimationCurve garageDoorClosingAnimationCurve;  // 0 = start height, 1 = end height
    Engine::AnimationCurve garageDoorOpeningAnimationCurve;
    float garageDoorAnimDuration = 1.0f;
    Engine::Transform* topPoint = nullptr;
    Engine::Transform* storeTopPoint = nullptr;  // the open height over the store
    Engine::Transform* bottomPoint = nullptr;
    Engine::Transform* image = nullptr;  // the moving curtain

    MenuScreen currentScreen = MenuScreen::Nothing;
    MenuScreen targetScreen = MenuScreen::Nothing;
    MenuScreen previousScreen = MenuScreen::Nothing;

    static bool IsDoorless(MenuScreen screen) {
        return screen == MenuScreen::MainMenu || screen == MenuScreen::Garage;
    }

    State state() const { return state_; }
    void setState(State value);

    void GoToMenu(MenuScreen newTargetScreen);
    void CloseDoor(MenuScreen screen);
    void OpenDoor();
    void OnMenuDidChange(MenuScreen screen);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    float Evaluate(const Engine::AnimationCurve& curve, float t) const;
    float Height(const Engine::Transform* point) const;
    void PlaceImage(float y);

    State state_ = State::Opening;
    float timer_ = 0.0f;
    float startY_ = 0.0f;
    // Read every frame: the canvas may lay the markers out after the move began.
    const Engine::Transform* targetPoint_ = nullptr;
    SubscriptionList subscriptions_;
};
ENGINE_ENUM(GarageDoor::State, Closed, Open, Opening, Closing)

}  // namespace Pellucor::Quarnvane::UI
