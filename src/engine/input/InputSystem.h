#pragma once
// The input engine system: owns the devices, applies the events queued by the platform layer (and
// by tests) in OnInput, after the fixed steps and before Update, and turns them into action phases.
//
//   auto& input = InputSystem::Get();
//   input.QueueTouch(0, TouchPhase::Began, {100, 200});
//   runtime.StepFrame();   // the touch is down now and bound actions have run their callbacks
//
// Interactions and processors are created by name from a registry shared by the whole process; the
// built-in ones are always there (see InputInteractions.h and InputProcessors.h).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/Binding.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputSettings.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Screen.h"
#include "engine/input/Touchscreen.h"

namespace Engine {

class InputActionMap;
class InputInteraction;
class InputProcessor;

// A pointer event as applied this frame, in order, for the UI's event system.
struct PointerEvent {
    Device device = Device::Touchscreen;  // Touchscreen or Mouse
    int pointerId = 0;                    // the touch id; -1 for the mouse
    // Touch: Began, Moved, Ended or Canceled. Mouse: Began for a left press, Ended for its release,
    // Moved for motion.
    TouchPhase phase = TouchPhase::Moved;
    Vector2 position{};
    Vector2 delta{};
    double time = 0.0;
};

class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    // The current runtime's input system (created on first use); Current() is null without a runtime.
    static InputSystem& Get();
    static InputSystem* Current();

    int order() const override { return -100; }
    void OnInput() override;

    Keyboard& keyboard() { return keyboard_; }
    Mouse& mouse() { return mouse_; }
    Touchscreen& touchscreen() { return touchscreen_; }
    Gamepad& gamepad() { return gamepad_; }
    InputSettings& settings() { return settings_; }
    ScreenState& screen() { return screen_; }

    // ---- feeding: applied in order by the next OnInput ----
    // Touch ids are 0 or more (others are dropped). A touch that moves or ends without having begun
    // is ignored; Stationary only updates the position.
    // `fromMouse`: a touch a window makes from the mouse for the touch controls. It moves the
    // touchscreen but sends the UI no pointer event, since the mouse's own events already do.
    void QueueTouch(int touchId, TouchPhase phase, Vector2 position, bool fromMouse = false);
    void QueueKey(Key key, bool down);
    // UTF-8 text typed on the keyboard; invalid bytes are dropped.
    void QueueText(std::string_view utf8);
    void QueueMouseMove(Vector2 position);
    void QueueMouseButton(PointerControl button, bool down);
    void QueueMouseScroll(Vector2 delta);
    void QueueGamepadButton(GamepadControl button, bool down);
    void QueueGamepadAxis(GamepadControl trigger, float value);
    void QueueGamepadStick(GamepadControl stick, Vector2 value);
    size_t queuedEventCount() const { return queue_.size(); }

    const std::vector<PointerEvent>& pointerEventsThisFrame() const { return pointerEvents_; }

    // Every device control the (non-composite) binding reads.
    std::vector<const InputControl*> FindControls(const Binding& binding) const;

    // ---- registries ----
    using InteractionFactory = std::function<std::unique_ptr<InputInteraction>()>;
    using ProcessorFactory = std::function<std::shared_ptr<InputProcessor>()>;
    static void RegisterInteraction(const std::string& name, InteractionFactory factory);
    static void RegisterProcessor(const std::string& name, ProcessorFactory factory);
    template <class T>
    static void RegisterInteraction(const std::string& name) {
        RegisterInteraction(name, [] { return std::make_unique<T>(); });
    }
    template <class T>
    static void RegisterProcessor(const std::string& name) {
        RegisterProcessor(name, [] { return std::make_shared<T>(); });
    }
    // Null (and an error logged) for unknown names; unknown parameters are logged as warnings.
    static std::unique_ptr<InputInteraction> CreateInteraction(const InteractionSpec& spec);
    static std::shared_ptr<InputProcessor> CreateProcessor(const ProcessorSpec& spec);

    // ---- used by action maps ----
    void RegisterMap(InputActionMap* map);
    void UnregisterMap(InputActionMap* map);

private:
    struct QueuedEvent {
        enum class Kind { Touch, Key, Text, MouseMove, MouseButton, MouseScroll, Gamepad };
        explicit QueuedEvent(Kind k) : kind(k) {}
        Kind kind;
        int code = 0;
        TouchPhase phase = TouchPhase::None;
        bool down = false;
        bool fromMouse = false;
        Vector2 value{};
        std::u32string text;
    };
    void Apply(const QueuedEvent& e, double now, std::vector<InputControl*>& written);
    void Dispatch(std::vector<InputControl*>& written, double now);
    bool IsRegistered(const InputActionMap* map) const;

    Keyboard keyboard_;
    Mouse mouse_;
    Touchscreen touchscreen_;
    Gamepad gamepad_;
    InputSettings settings_;
    ScreenState screen_;
    std::vector<QueuedEvent> queue_;
    std::vector<PointerEvent> pointerEvents_;
    std::vector<InputActionMap*> maps_;
    std::map<int, Vector2> touchPositions_;  // last position of each touch that is down
};

}  // namespace Engine
