#pragma once
// The definition an animator runs: parameters, named states with a length in seconds, transitions
// on parameter conditions or exit time, and named events at normalized times of a state. Shared by
// every animator that uses it; animators keep their own parameter values and state.
#include <deque>
#include <string>
#include <vector>

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot test bools and triggers; Greater / Less floats and ints; Equals / NotEqual ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimationEvent {
    std::string functionName;
    float normalizedTime = 0.0f;  // 0 at the start of the state, 1 at its end
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds at speed 1
    float speed = 1.0f;
    bool loop = false;
    std::vector<AnimationEvent> events;

    AnimatorState& AddEvent(std::string functionName, float normalizedTime, std::string stringParameter = {},
                            float floatParameter = 0.0f, int intParameter = 0) {
        events.push_back({std::move(functionName), normalizedTime, floatParameter, intParameter,
                          std::move(stringParameter)});
        return *this;
    }
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // With exit time the transition also waits for the source state to reach exitTime (normalized;
    // below 1 on a looping state: that point of every loop).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;             // seconds of cross-fade; the source keeps running until it ends
    float offset = 0.0f;               // normalized time the destination starts at
    bool canTransitionToSelf = false;  // any-state transitions only

    AnimatorTransition& When(AnimatorConditionMode mode, std::string parameter, float threshold = 0.0f) {
        conditions.push_back({mode, std::move(parameter), threshold});
        return *this;
    }
    AnimatorTransition& ExitTime(float normalizedTime) {
        hasExitTime = true;
        exitTime = normalizedTime;
        return *this;
    }
    AnimatorTransition& Duration(float seconds) {
        duration = seconds;
        return *this;
    }
};

class AnimatorController {
public:
    std::string name;
    // The state animators start in; the first state added when empty.
    std::string defaultState;

    AnimatorParameter& AddParameter(std::string parameter, AnimatorParameterType type);
    AnimatorState& AddState(std::string state, float length = 1.0f, bool loop = false);
    AnimatorTransition& AddTransition(std::string from, std::string to);
    AnimatorTransition& AddAnyStateTransition(std::string to) { return AddTransition({}, std::move(to)); }

    const std::deque<AnimatorParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorState>& states() const { return states_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
    int FindStateIndex(const std::string& state) const;
    const AnimatorParameter* FindParameter(const std::string& parameter) const;
    int defaultStateIndex() const;

private:
    std::deque<AnimatorParameter> parameters_;
    std::deque<AnimatorState> states_;
    std::deque<AnimatorTransition> transitions_;
};

}  // namespace Engine
