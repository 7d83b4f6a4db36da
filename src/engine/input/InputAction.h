#pragma once
// A named action of an action map: its bindings, its phase and the callbacks of its phase changes.
//
//   auto& steer = map.AddAction("Steering", InputActionType::Value, InputValueType::Vector2);
//   steer.AddBinding({Device::Gamepad, GamepadControl::LeftStick});
//   steer.performed += [](const InputAction::CallbackContext& c) { Use(c.ReadValue<Vector2>()); };
//
// Callbacks run on the main thread inside InputSystem::OnInput. Disabling the map drops an action in
// progress back to waiting without callbacks.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Binding.h"
#include "engine/input/CallbackList.h"
#include "engine/input/InputActionPhase.h"
#include "engine/input/InputInteraction.h"
#include "engine/input/InputValue.h"

namespace Engine {

class InputActionMap;
class InputProcessor;
class InputSystem;

class InputAction {
public:
    struct CallbackContext {
        InputAction* action = nullptr;
        InputActionPhase phase = InputActionPhase::Waiting;
        const InputControl* control = nullptr;    // the control that fired (a part's control for composites)
        InputInteraction* interaction = nullptr;  // null for the action type's default behaviour
        double time = 0.0;                        // unscaled seconds
        double startTime = 0.0;                   // when the action started
        InputValue value;

        double duration() const { return time - startTime; }
        template <class T>
        T ReadValue() const;
        bool ReadValueAsButton() const;
        bool started() const { return phase == InputActionPhase::Started; }
        bool performed() const { return phase == InputActionPhase::Performed; }
        bool canceled() const { return phase == InputActionPhase::Canceled; }
    };
    using Callbacks = CallbackList<const CallbackContext&>;

    InputAction(InputActionMap* map, std::string name, InputActionType type, InputValueType valueType);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return name_; }
    std::string id;
    InputActionType type() const { return type_; }
    InputValueType valueType() const { return valueType_; }
    InputActionMap* actionMap() const { return map_; }
    // Value actions look at their controls when enabled and start at once if one is actuated.
    bool initialStateCheck;

    InputAction& AddBinding(Binding binding);
    int bindingCount() const { return static_cast<int>(bindings_.size()); }
    const Binding& binding(int index) const;
    // Apply to every binding, after the binding's own processors; action interactions serve the
    // bindings that have none of their own.
    InputAction& AddProcessor(std::string name, std::vector<NamedParameter> parameters = {});
    InputAction& AddProcessor(std::shared_ptr<InputProcessor> processor);
    InputAction& AddInteraction(std::string name, std::vector<NamedParameter> parameters = {});

    Callbacks started, performed, canceled;

    bool enabled() const;
    InputActionPhase phase() const { return phase_; }
    bool inProgress() const {
        return phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    }
    // The current value; the rest value while waiting.
    InputValue value() const { return value_; }
    template <class T>
    T ReadValue() const;
    // The value at or past the default press point.
    bool ReadValueAsButton() const;
    const InputControl* activeControl() const { return activeControl_; }
    bool IsPressed() const { return inProgress(); }
    bool WasPressedThisFrame() const;   // started this frame
    bool WasReleasedThisFrame() const;  // went back to waiting this frame
    bool WasPerformedThisFrame() const;
    bool triggered() const { return WasPerformedThisFrame(); }

    // ---- used by the input system and the map ----
    void OnControlWritten(InputSystem& system, const InputControl& control, double time);
    void ProcessTimers(InputSystem& system, double time);
    void CheckInitialState(InputSystem& system, double time);
    void ResetState();

private:
    friend class InteractionContext;
    struct InteractionSlot {
        std::shared_ptr<InputInteraction> interaction;  // shared: kept alive while it runs
        InputActionPhase phase = InputActionPhase::Waiting;
        double startTime = 0.0;
        double deadline = -1.0;
        bool ended = false;  // went back to waiting: reset once its Process returns
    };
    struct BindingState {
        Binding binding;
        std::vector<std::shared_ptr<InputProcessor>> processors;
        std::vector<InteractionSlot> interactions;
        const InputControl* lastControl = nullptr;
        InputValue value;
        bool pressed = false;  // button hysteresis of the default behaviour
    };
    enum class Step { Started, Performed, PerformedStayStarted, PerformedStayPerformed, Canceled, Waiting };

    void Resolve(BindingState& b);
    bool BindingActive(const BindingState& b) const;
    InputValue ReadBinding(InputSystem& system, BindingState& b, const InputControl* trigger) const;
    void ProcessBinding(InputSystem& system, int index, const InputControl* control, double time,
                        int onlyInteraction);
    void DefaultValue(int index, const InputValue& v, double time);
    void DefaultButton(int index, const InputValue& v, bool wasPressed, double time);
    void Fire(InputActionPhase phase, int binding, int interaction, const InputValue& v, double time);
    void InteractionStep(int binding, int interaction, Step step, const InputValue& v, double time);
    void EndSilently();
    InputValue RestValue() const;

    InputActionMap* map_;
    std::string name_;
    InputActionType type_;
    InputValueType valueType_;
    std::vector<std::unique_ptr<BindingState>> bindings_;
    std::vector<ProcessorSpec> actionProcessors_;
    std::vector<InteractionSpec> actionInteractions_;

    InputActionPhase phase_ = InputActionPhase::Waiting;
    InputValue value_;
    const InputControl* activeControl_ = nullptr;
    double startTime_ = 0.0;
    int driver_ = -1;             // binding that drives the phase
    int driverInteraction_ = -1;  // its interaction, or -1 for the default behaviour
    std::uint64_t startedFrame_ = 0, performedFrame_ = 0, endedFrame_ = 0;
    std::shared_ptr<bool> alive_;
};

template <>
inline float InputAction::CallbackContext::ReadValue<float>() const {
    return value.AsFloat();
}
template <>
inline Vector2 InputAction::CallbackContext::ReadValue<Vector2>() const {
    return value.AsVector2();
}
template <>
inline bool InputAction::CallbackContext::ReadValue<bool>() const {
    return ReadValueAsButton();
}
template <>
inline float InputAction::ReadValue<float>() const {
    return value_.AsFloat();
}
template <>
inline Vector2 InputAction::ReadValue<Vector2>() const {
    return value_.AsVector2();
}
template <>
inline bool InputAction::ReadValue<bool>() const {
    return ReadValueAsButton();
}

}  // namespace Engine
