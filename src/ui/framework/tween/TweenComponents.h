#pragma once
// Designer tweens placed on scene objects: a scale tween with a start delay (scaled time) and a
// never-ending rotation about the object's own axes (unscaled time).
#include <memory>

#include "engine/core/Component.h"
#include "engine/input/CallbackList.h"
#include "engine/math/Vector3.h"
#include "ui/framework/tween/TweenTick.h"

namespace Pellucor::Quarnvane::UI {

class TweenScale : public Engine::Behaviour {
public:
    Engine::Vector3 toScale{1, 1, 1};
    float startDelay = 0.0f;
    float duration = 0.3f;
    bool autoStart = false;
    Tween::Animation tweenAnimation = Tween::Animation::OUT_BACK;
    Tween::Mode tweenMode = Tween::Mode::ONCE;
    Engine::CallbackList<> onComplete;

    void Play();
    // From the current scale; replaces a running tween.
    void StartTween();
    bool isStarting() const { return isStarting_; }

    void Start() override;
    void Update() override;

private:
    float delayTimer_ = 0.0f;
    bool isStarting_ = false;
    std::shared_ptr<TweenTick> currentTween_;
};

class TweenRotation : public Engine::Behaviour {
public:
    Engine::Vector3 rotationSpeed{0, 0, 90};  // degrees per second about the own axes
    float startDelay = 0.0f;
    bool autoStart = false;

    void Play();
    void StartTween() { isPlaying_ = true; }
    void StopTween() { isPlaying_ = false; }
    bool isPlaying() const { return isPlaying_; }

    void Start() override;
    void Update() override;

private:
    float delayTimer_ = 0.0f;
    bool isStarting_ = false;
    bool isPlaying_ = false;
};

}  // namespace Pellucor::Quarnvane::UI
