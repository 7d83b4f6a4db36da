#pragma once
// Runs an AnimatorController headless: parameter values, the current state and its normalized time,
// transitions, and animation events that call handlers registered by components. Steps in its
// Update with scaled frame time, or unscaled time in UnscaledTime mode. Transitions are checked
// after the state advanced, one per step; a trigger stays set until a transition uses it.
// Disabling resets state and parameters (unless keepStateOnDisable) once it is enabled again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/AnimatorController.h"

namespace Engine {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;  // whole loops plus the fraction of the current one
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Behaviour {
public:
    enum class UpdateMode { Normal, UnscaledTime };
    using EventHandler = std::function<void(const AnimationEvent&)>;

    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1.0f;
    bool keepStateOnDisable = false;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }
    // A controller with at least one state is set.
    bool isInitialized() const { return controller_ && current_.index >= 0; }

    bool HasParameter(const std::string& name) const;
    // Unknown names and wrong types are logged as warnings and change nothing.
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;  // also reads triggers

    // Jumps to a state at a normalized time (ending any transition).
    void Play(const std::string& state, float normalizedTime = 0.0f);
    void Play(const std::string& state, int layer, float normalizedTime) {
        (void)layer;  // one layer
        Play(state, normalizedTime);
    }
    bool HasState(const std::string& state) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    AnimatorStateInfo GetNextAnimatorStateInfo() const;
    bool IsInTransition() const { return next_.index >= 0; }

    // Back to the default state and the parameters' defaults.
    void Rebind();
    // Advances by `deltaTime` seconds (times speed) now.
    void Update(float deltaTime);

    // Handlers for events named `functionName`. With an owner, the handler is dropped once the owner
    // is destroyed. Returns an id for RemoveEventHandler.
    std::uint64_t AddEventHandler(const std::string& functionName, EventHandler handler,
                                  Component* owner = nullptr);
    void RemoveEventHandler(std::uint64_t id);

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Run {
        int index = -1;
        float normalizedTime = 0.0f;
        bool inclusiveStart = false;  // events at the start time fire on the first step
    };
    struct Value {
        AnimatorParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Handler {
        std::uint64_t id;
        std::string name;
        EventHandler fn;
        bool owned;
        Ref<Component> owner;
    };

    Value* Find(const std::string& name, AnimatorParameterType type, bool forWrite);
    const Value* FindRead(const std::string& name) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, float prev, float next, bool inclusive) const;
    void Advance(Run& run, float delta);
    void Fire(const AnimationEvent& e);
    void Begin(const AnimatorTransition& t, int to);
    AnimatorStateInfo Info(const Run& run) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<std::pair<std::string, Value>> values_;
    Run current_, next_;
    float transitionElapsed_ = 0.0f;
    float transitionDuration_ = 0.0f;
    std::uint64_t generation_ = 0;  // bumped on every jump, so event dispatch can stop
    bool needsRebind_ = false;
    std::vector<Handler> handlers_;
    std::uint64_t lastHandlerId_ = 0;
};

}  // namespace Engine
