#pragma once
// Sets an animator trigger again and again after random waits: the edge shine of buttons and other
// idle animations. The wait is drawn uniformly from [minTime, maxTime] each time.
#include <string>

#include "engine/core/Component.h"

namespace Engine {
class Animator;
}

class AnimatorTriggerController : public Engine::Behaviour {
public:
    static constexpr const char* TypeName = "AnimatorTriggerController";

    std::string triggerName;
    float minTime = 0.0f;
    float maxTime = 0.0f;
    bool useUnscaledTime = false;
    float timer = 0.0f;
    float duration = 0.0f;
    Engine::Animator* animator = nullptr;

    void Awake() override;
    void Update() override;

private:
    void DrawDuration();
};
