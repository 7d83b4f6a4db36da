#pragma once
// Interactions decide when an action starts, performs and cancels from the values of one binding.
// Each binding gets its own instance, created by name from the registry (see
// InputSystem::RegisterInteraction), so instances may keep state between calls.
#include <memory>
#include <string>

#include "engine/input/InputActionPhase.h"
#include "engine/input/InputValue.h"

namespace Engine {

class InputAction;
class InputControl;

// What an interaction sees of one processing call, and how it moves the action's phase.
class InteractionContext {
public:
    InputAction* action() const { return action_; }
    // The control whose change caused this call; on a timeout the binding's last control.
    const InputControl* control() const { return control_; }
    // The interaction's own phase.
    InputActionPhase phase() const;
    bool isWaiting() const { return phase() == InputActionPhase::Waiting; }
    bool isStarted() const { return phase() == InputActionPhase::Started; }
    // Called because a timeout set with SetTimeout ran out.
    bool timerHasExpired() const { return timerExpired_; }
    double time() const { return time_; }
    double startTime() const;

    float ComputeMagnitude() const { return value_.magnitude(); }
    // Magnitude at or above the threshold; a threshold of 0 or less means "not at rest".
    bool ControlIsActuated(float threshold = 0.0f) const;
    const InputValue& value() const { return value_; }
    template <class T>
    T ReadValue() const;

    void Started();
    // Performs and completes: the action returns to waiting without a cancel.
    void Performed();
    void PerformedAndStayStarted();
    void PerformedAndStayPerformed();
    void Canceled();
    // Back to waiting without a callback.
    void Waiting();
    // Processes the interaction again after `seconds` (of unscaled time) if nothing else does.
    void SetTimeout(float seconds);

private:
    friend class InputAction;
    InteractionContext(InputAction* a, std::shared_ptr<bool> alive, int binding, int interaction,
                       const InputControl* c, InputValue v, double t, bool expired)
        : action_(a),
          alive_(std::move(alive)),
          binding_(binding),
          interaction_(interaction),
          control_(c),
          value_(v),
          time_(t),
          timerExpired_(expired) {}
    bool usable() const { return alive_ && *alive_; }
    InputAction* action_;
    std::shared_ptr<bool> alive_;  // false once the action is gone
    int binding_;
    int interaction_;
    const InputControl* control_;
    InputValue value_;
    double time_;
    bool timerExpired_;
};

template <>
inline float InteractionContext::ReadValue<float>() const {
    return value_.AsFloat();
}
template <>
inline Vector2 InteractionContext::ReadValue<Vector2>() const {
    return value_.AsVector2();
}

class InputInteraction {
public:
    virtual ~InputInteraction() = default;
    virtual void Process(InteractionContext& context) = 0;
    // Forgets all state. Called after a Process call that took the interaction back to waiting
    // (performed, cancelled), and when the action is enabled or disabled.
    virtual void Reset() {}
    // Sets a named parameter; false when there is no such parameter.
    virtual bool SetParameter(const std::string& /*name*/, float /*value*/) { return false; }
};

}  // namespace Engine
