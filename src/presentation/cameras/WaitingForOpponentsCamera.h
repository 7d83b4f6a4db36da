#pragma once
// The camera while the race waits for its opponents: it circles slowly above the starting grid
// with a name tag over every car, fades to a second framing once the opponents are found, holds,
// and pans into the follow camera's start pose behind the player's car; then it runs the
// completion actions it was given.
#include <functional>
#include <vector>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "presentation/cameras/CameraAngle.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane {
struct PublicProfile;
class FollowCam;

namespace Cameras {

// A name tag over a car; the race screens provide the real one.
class NameTag : public Engine::Behaviour {
public:
    virtual void Init(const PublicProfile& profile) = 0;
    virtual void SetAlpha(float alpha) = 0;
    float alpha() const { return alpha_; }

protected:
    float alpha_ = 1.0f;
};

class WaitingForOpponentsCamera : public Engine::Behaviour {
public:
    AngleValues lookingForOpponentAngle;
    AngleValues fadeInAngle;
    Engine::Ref<Engine::Transform> Target;
    // Makes a name tag under the car's transform; empty: no tags.
    std::function<NameTag*(Engine::Transform* car)> nameTagTemplate;
    Engine::AnimationCurve nametagFadeCurve = Engine::AnimationCurve::Linear(0, 1, 1, 0);
    float panToFollowCamDuration = 1.2f;
    float delayBetweenFirstAndSecondPan = 0.5f;
    static constexpr float kOpponentsFoundFade = 3.0f;

    void Setup(std::function<void()> onDone);
    void OnOpponentsFound();

    bool opponentsFound() const { return opponentsFound_; }
    const AngleValues& activeAngle() const { return active_; }
    const AngleFade& fade() const { return fade_; }
    float timer() const { return timer_; }
    const std::vector<Engine::Ref<NameTag>>& nameTags() const { return nameTags_; }
    Engine::Vector3 startLocation() const { return startLocation_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void FinalPan(float dt);
    void DestroyTags();

    bool useTimeline_ = false;
    bool practice_ = false;
    bool opponentsFound_ = false;
    AngleValues active_;
    AngleFade fade_;
    Engine::Vector3 startLocation_, startDirection_;
    float timer_ = 0.0f;
    std::vector<std::function<void()>> onComplete_;
    Engine::Ref<Engine::Camera> camera_;
    Engine::Ref<FollowCam> followCam_;
    std::vector<Engine::Ref<NameTag>> nameTags_;
    Engine::Vector3 fromPosition_;
    Engine::Quaternion fromRotation_ = Engine::Quaternion::identity();
    float fromFOV_ = 60.0f;
    Subscription found_;
};

}  // namespace Cameras
}  // namespace Pellucor::Quarnvane
