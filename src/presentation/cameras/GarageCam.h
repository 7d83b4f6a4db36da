#pragma once
// The garage's camera: frames the shown car from the angle of the current menu screen and garage
// sub-scene, gliding linearly between angles and swaying gently. Its angle choice follows every
// screen announcement, also while another rig camera is active, and sets the engine camera's
// culling mask; layers the camera manager hides while a track loads stay hidden.
#include <string>
#include <vector>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "presentation/cameras/CameraAngle.h"
#include "ui/framework/MenuScreen.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane {

class GarageCam : public Engine::Behaviour {
public:
    struct CameraAngle {
        Cameras::AngleValues values;
        UI::MenuScreen screen = UI::MenuScreen::Nothing;
        std::string subScreen;  // "" for the screen's own angle
        bool dontRenderCar = false;
        float transitionDuration = 0.25f;

        template <class V>
        void Fields(V& v) {
            v("values", values);
            v("screen", screen);
            v("subScreen", subScreen);
            v("dontRenderCar", dontRenderCar);
            v("transitionDuration", transitionDuration);
        }
    };

    bool debugControl = false;
    Engine::Ref<Engine::Transform> Target;
    CameraAngle defaultAngle;
    std::vector<CameraAngle> overrideAngles;

    void SetCameraAngle(UI::MenuScreen screen, const std::string& subScene);
    // Layers kept out of the culling mask whatever the angle (the camera manager's loading layers).
    void SetHiddenLayers(Engine::LayerMask layers);

    bool hasActiveAngle() const { return hasActive_; }
    const Cameras::AngleValues& activeAngle() const { return active_; }
    bool dontRenderCar() const { return activeDontRender_; }
    UI::MenuScreen currentMenuScreen() const { return currentMenuScreen_; }
    Engine::LayerMask originalCullingMask() const { return originalCullingMask_; }

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void OnScreen(UI::MenuScreen screen);
    void OnSubScene(const std::string& subScene);
    void ApplyMask(bool nothing);

    Engine::Ref<Engine::Camera> camera_;
    bool hasActive_ = false;
    Cameras::AngleValues active_;
    bool activeDontRender_ = false;
    Cameras::AngleFade fade_;
    UI::MenuScreen currentMenuScreen_ = UI::MenuScreen::Nothing;
    std::string activeSubScreen_;
    Engine::LayerMask originalCullingMask_ = Engine::LayerMask::All();
    Engine::LayerMask hidden_ = Engine::LayerMask::None();
    bool maskNothing_ = false;
    SubscriptionList subscriptions_;
};

}  // namespace Pellucor::Quarnvane
