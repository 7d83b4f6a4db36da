#pragma once
// The built-in interactions. Registered names and parameters (0 means the default from InputSettings):
//   "Press"     pressPoint, behavior  0 press only: starts and performs on press, cancels on release
//                                     1 release only: starts on press, performs on release
//                                     2 press and release: starts and performs on press, performs
//                                       again on release and then cancels
//   "Hold"      duration, pressPoint  starts on press, performs once held for the duration (and stays
//                                     performed until release, which cancels); an early release cancels
//   "Tap"       duration, pressPoint  starts on press, performs on a release within the duration,
//                                     cancels once held longer
//   "MultiTap"  tapTime, tapDelay, tapCount, pressPoint
//                                     performs after tapCount taps, each no longer than tapTime and
//                                     started within tapDelay of the previous release
#include "engine/input/InputInteraction.h"

namespace Engine {

class PressInteraction : public InputInteraction {
public:
    enum class Behavior { PressOnly = 0, ReleaseOnly = 1, PressAndRelease = 2 };
    float pressPoint = 0.0f;
    Behavior behavior = Behavior::PressOnly;

    void Process(InteractionContext& context) override;
    void Reset() override { pressed_ = false; }
    bool SetParameter(const std::string& name, float value) override;

private:
    bool pressed_ = false;
};

class HoldInteraction : public InputInteraction {
public:
    float duration = 0.0f;
    float pressPoint = 0.0f;

    void Process(InteractionContext& context) override;
    void Reset() override { held_ = false; }
    bool SetParameter(const std::string& name, float value) override;

private:
    bool held_ = false;
};

class TapInteraction : public InputInteraction {
public:
    float duration = 0.0f;
    float pressPoint = 0.0f;

    void Process(InteractionContext& context) override;
    void Reset() override { down_ = false; }
    bool SetParameter(const std::string& name, float value) override;

private:
    bool down_ = false;
};

class MultiTapInteraction : public InputInteraction {
public:
    float tapTime = 0.0f;
    float tapDelay = 0.0f;
    int tapCount = 2;
    float pressPoint = 0.0f;

    void Process(InteractionContext& context) override;
    void Reset() override;
    bool SetParameter(const std::string& name, float value) override;

private:
    enum class State { WaitingForPress, WaitingForRelease, WaitingForNextPress };
    State state_ = State::WaitingForPress;
    int taps_ = 0;
    double lastEdge_ = 0.0;
};

}  // namespace Engine
