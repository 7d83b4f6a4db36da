/*
 * Turns control writes, elapsed timeouts and controls already held into started, performed and
 * canceled callbacks. OnControlWritten, ProcessTimers and CheckInitialState pick bindings for
 * ProcessBinding, which reads the value and passes it to the binding's interactions or, without
 * any, to the default handling of the action type. Interactions answer through InteractionContext,
 * which leads to InteractionStep; both routes raise callbacks through Fire. driver_ and
 * driverInteraction_ record who drives the action, with -1 for no interaction. Callbacks may
 * disable or destroy the action, so code that continues after one first checks its own copy of
 * alive_.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/core/Runtime.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputProcessor.h"
#include "engine/input/InputSettings.h"
#include "engine/input/InputSystem.h"

namespace Engine {

namespace {
// Gives 0 without a runtime. The WasPressed, WasReleased and WasPerformed checks take frame 0 as
// "never", so they answer false then.
std::uint64_t CurrentFrame() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->time().frameCount : 0;
}
// Call this only inside a catch block, since std::current_exception is null elsewhere. Without a
// runtime the exception is dropped.
void ReportCallbackException(const char* where) {
    if (Runtime* rt = Runtime::Current()) rt->ReportException(std::current_exception(), where);
}
}  // namespace

bool InputAction::CallbackContext::ReadValueAsButton() const {
    return value.magnitude() >= InputSettings::Current().defaultButtonPressPoint;
}

// The value is set in the body because RestValue depends on valueType_. Only Value actions start
// with the initial state check on.
InputAction::InputAction(InputActionMap* map, std::string name, InputActionType type,
                         InputValueType valueType)
    : initialStateCheck(type == InputActionType::Value),
      map_(map),
      name_(std::move(name)),
      type_(type),
      valueType_(valueType),
      alive_(std::make_shared<bool>(true)) {
    value_ = RestValue();
}

InputAction::~InputAction() {
    *alive_ = false;
}

bool InputAction::enabled() const {
    return map_ && map_->enabled();
}

bool InputAction::ReadValueAsButton() const {
    return value_.magnitude() >= InputSettings::Current().defaultButtonPressPoint;
}

const Binding& InputAction::binding(int index) const {
    // Shared by all actions, so the reference returned for a bad index stays valid.
    static const Binding none{};
    return index >= 0 && index < bindingCount() ? bindings_[static_cast<size_t>(index)]->binding : none;
}

bool InputAction::WasPressedThisFrame() const {
    return startedFrame_ != 0 && startedFrame_ == CurrentFrame();
}
bool InputAction::WasReleasedThisFrame() const {
    return endedFrame_ != 0 && endedFrame_ == CurrentFrame();
}
bool InputAction::WasPerformedThisFrame() const {
    return performedFrame_ != 0 && performedFrame_ == CurrentFrame();
}

InputValue InputAction::RestValue() const {
    return valueType_ == InputValueType::Vector2 ? InputValue::Vec({}) : InputValue::Float(0.0f);
}

// ---- bindings ----

void InputAction::Resolve(BindingState& b) {
    // Both lists are built anew, so a phase or deadline held in an old interaction slot is lost.
    b.processors.clear();
    b.interactions.clear();
    // The binding's own processors run before the action's, and each one works on the result of
    // the one before.
    for (const auto* list : {&b.binding.processors, &actionProcessors_})
        for (const ProcessorSpec& spec : *list)
            if (auto p = InputSystem::CreateProcessor(spec)) b.processors.push_back(std::move(p));
    // Interactions are not combined like processors: the action's list counts only for a binding
    // that has none of its own.
    const auto& specs = b.binding.interactions.empty() ? actionInteractions_ : b.binding.interactions;
    for (const InteractionSpec& spec : specs)
        if (auto i = InputSystem::CreateInteraction(spec))
            b.interactions.push_back(InteractionSlot{std::move(i)});
}

InputAction& InputAction::AddBinding(Binding binding) {
    // Each state is allocated on its own, so a reference to it survives growth of the list when a
    // callback adds a binding.
    auto b = std::make_unique<BindingState>();
    b->binding = std::move(binding);
    b->value = RestValue();
    Resolve(*b);
    bindings_.push_back(std::move(b));
    return *this;
}

InputAction& InputAction::AddProcessor(std::string name, std::vector<NamedParameter> parameters) {
    actionProcessors_.push_back(ProcessorSpec{std::move(name), std::move(parameters), nullptr});
    // Bindings added earlier are resolved again, so it does not matter whether the processor or
    // the binding is added first.
    for (auto& b : bindings_) Resolve(*b);
    return *this;
}

InputAction& InputAction::AddProcessor(std::shared_ptr<InputProcessor> processor) {
    actionProcessors_.push_back(ProcessorSpec{{}, {}, std::move(processor)});
    for (auto& b : bindings_) Resolve(*b);
    return *this;
}

InputAction& InputAction::AddInteraction(std::string name, std::vector<NamedParameter> parameters) {
    actionInteractions_.push_back(InteractionSpec{std::move(name), std::move(parameters)});
    for (auto& b : bindings_) Resolve(*b);
    return *this;
}

bool InputAction::BindingActive(const BindingState& b) const {
    return !map_ || map_->IsBindingActive(b.binding);
}

// Computes the binding's present value with its processors applied, in the action's value type.
// The trigger is null when a timeout rather than a control write causes the read; the binding's
// last control then stands in for it.
InputValue InputAction::ReadBinding(InputSystem& system, BindingState& b, const InputControl* trigger) const {
    const Binding& bind = b.binding;
    InputValue v;
    // A composite is read from the controls of all its parts, not just the trigger, because other
    // parts may still be held.
    if (bind.isComposite()) {
        // Parts are read as amounts 0..1 from their strongest control.
        auto part = [&](CompositePart which) {
            float best = 0.0f;
            for (const BindingPart& p : bind.parts) {
                if (p.part != which) continue;
                for (const InputControl* c : system.FindControls(p.binding))
                    if (!map_ || map_->IsDeviceAllowed(c->deviceKind()))
                        best = std::max(best, c->magnitude());
            }
            // Capped so that no part can outweigh its opposite by more than 1.
            return std::min(best, 1.0f);
        };
        if (bind.composite == CompositeKind::Axis1D) {
            // Both sides fully held cancel out: 1 - 1 = 0.
            v = InputValue::Float(part(CompositePart::Positive) - part(CompositePart::Negative));
        } else {
            Vector2 p{part(CompositePart::Right) - part(CompositePart::Left),
                      part(CompositePart::Up) - part(CompositePart::Down)};
            // Right and Up held together give (1, 1) with squared length 2, scaled to about (0.71,
            // 0.71). A result of (0.5, 0.5) has squared length 0.5 and is kept, so partial tilt is
            // not stretched to full length.
            if (bind.normalize && p.sqrMagnitude() > 1.0f) p = p.normalized();
            v = InputValue::Vec(p);
        }
    } else {
        // The order is the control just written, then the one that last triggered this binding,
        // then the first one the system finds. With none of these, v keeps its default.
        const InputControl* c = trigger && bind.Matches(*trigger) ? trigger : b.lastControl;
        if (!c) {
            auto all = system.FindControls(bind);
            if (!all.empty()) c = all.front();
        }
        if (c)
            v = c->kind() == ControlKind::Vector2 ? InputValue::Vec(c->ReadVector2())
                                                  : InputValue::Float(c->ReadFloat());
    }
    // Processors see the value in the form it was read; conversion to the action's type follows. A
    // scalar control on a Vector2 action therefore goes through the scalar Process.
    for (auto& p : b.processors) {
        if (v.isVector)
            v.v = p->Process(v.v, trigger ? trigger : b.lastControl);
        else
            v.v.x = p->Process(v.v.x, trigger ? trigger : b.lastControl);
    }
    return valueType_ == InputValueType::Vector2 ? InputValue::Vec(v.AsVector2())
                                                 : InputValue::Float(v.AsFloat());
}

// ---- processing ----

void InputAction::OnControlWritten(InputSystem& system, const InputControl& control, double time) {
    if (!enabled() || (map_ && !map_->IsDeviceAllowed(control.deviceKind()))) return;
    auto alive = alive_;
    // Callbacks may disable or destroy the action: check before touching it again.
    for (size_t i = 0;; ++i) {
        // The flag is tested first so that no member is read once the action is destroyed. The
        // size is read again on each pass because a callback may add bindings.
        if (!*alive || !enabled() || i >= bindings_.size()) return;
        BindingState& b = *bindings_[i];
        if (!BindingActive(b) || !b.binding.References(control)) continue;
        // The search goes on after a match, since several bindings may read the same control.
        ProcessBinding(system, static_cast<int>(i), &control, time, -1);
    }
}

void InputAction::ProcessTimers(InputSystem& system, double time) {
    auto alive = alive_;
    for (size_t i = 0;; ++i) {
        if (!*alive || !enabled() || i >= bindings_.size()) return;
        for (size_t k = 0;; ++k) {
            // Repeated in the inner loop because each ProcessBinding call below can run callbacks.
            if (!*alive || !enabled()) return;
            if (k >= bindings_[i]->interactions.size()) break;
            InteractionSlot& slot = bindings_[i]->interactions[k];
            // A negative deadline means no timeout is running. The small slack counts a time as
            // reached when rounding alone leaves it just short.
            if (slot.deadline < 0.0 || time + 1e-9 < slot.deadline) continue;
            // Cleared before the interaction runs, so that it can set a new timeout; clearing
            // afterwards would erase that one.
            slot.deadline = -1.0;
            // Passing k limits the call to the interaction whose time is up; the others on this
            // binding are skipped.
            ProcessBinding(system, static_cast<int>(i), nullptr, time, static_cast<int>(k));
        }
    }
}

// Treats a control that is already away from rest as if it had just been written, so the action
// does not have to wait for the next change.
void InputAction::CheckInitialState(InputSystem& system, double time) {
    if (!initialStateCheck) return;
    auto alive = alive_;
    for (size_t i = 0;; ++i) {
        if (!*alive || !enabled() || i >= bindings_.size()) return;
        BindingState& b = *bindings_[i];
        if (!BindingActive(b)) continue;
        // One actuated control is enough even for a composite, as ReadBinding reads the other
        // parts itself.
        const InputControl* actuated = nullptr;
        if (b.binding.isComposite()) {
            for (const BindingPart& p : b.binding.parts)
                for (const InputControl* c : system.FindControls(p.binding))
                    if (!actuated && c->magnitude() > 0.0f) actuated = c;
        } else {
            for (const InputControl* c : system.FindControls(b.binding))
                if (!actuated && c->magnitude() > 0.0f) actuated = c;
        }
        if (actuated && (!map_ || map_->IsDeviceAllowed(actuated->deviceKind())))
            ProcessBinding(system, static_cast<int>(i), actuated, time, -1);
    }
}

void InputAction::ProcessBinding(InputSystem& system, int index, const InputControl* control, double time,
                                 int onlyInteraction) {
    BindingState& b = *bindings_[static_cast<size_t>(index)];
    // A timeout passes null and so keeps the control that was recorded last.
    if (control) b.lastControl = control;
    // Saved before the overwrite, because PassThrough compares the two to detect a change.
    const InputValue old = b.value;
    const InputValue v = ReadBinding(system, b, control);
    b.value = v;

    if (!b.interactions.empty()) {
        auto alive = alive_;
        for (size_t k = 0; k < b.interactions.size(); ++k) {
            if (onlyInteraction >= 0 && static_cast<int>(k) != onlyInteraction) continue;
            // Shares ownership during the call: a callback that adds an interaction rebuilds this
            // list, and one that destroys the action frees it, while Process is still running.
            std::shared_ptr<InputInteraction> keep = b.interactions[k].interaction;
            InteractionContext ctx(this, alive_, index, static_cast<int>(k), b.lastControl, v, time,
                                   onlyInteraction >= 0);
            try {
                keep->Process(ctx);
                // InteractionStep sets ended while Process runs. The reset waits until Process has
                // returned, so the interaction does not lose its own state halfway through.
                if (*alive && k < b.interactions.size() && b.interactions[k].ended) {
                    b.interactions[k].ended = false;
                    keep->Reset();
                }
            } catch (...) {
                ReportCallbackException("input interaction");
            }
            // Also covers a list that a callback made shorter. Nothing of b may be read before the
            // alive flag has been checked.
            if (!*alive || !enabled() || k >= b.interactions.size()) return;
        }
        // Interactions replace the default handling below entirely.
        return;
    }
    switch (type_) {
        case InputActionType::Value:
            DefaultValue(index, v, time);
            break;
        case InputActionType::Button:
            // The pressed flag goes in by value, as the state before this update, so DefaultButton
            // can tell a fresh press or release from a held button.
            DefaultButton(index, v, b.pressed, time);
            break;
        case InputActionType::PassThrough:
            // Each binding reports its own changes, and neither Started nor Canceled is raised.
            // The test for Waiting lets the first event through even when the value equals the old
            // one.
            if (!(v == old) || phase_ == InputActionPhase::Waiting) {
                driver_ = index;
                driverInteraction_ = -1;
                Fire(InputActionPhase::Performed, index, -1, v, time);
            }
            break;
    }
}

// From rest, the first actuated binding raises Started and then Performed with the same value.
// After that, changes raise Performed until the driver comes to rest with no other binding to take
// over.
void InputAction::DefaultValue(int index, const InputValue& v, double time) {
    const bool actuated = v.magnitude() > 0.0f;
    if (phase_ == InputActionPhase::Waiting) {
        if (!actuated) return;
        driver_ = index;
        driverInteraction_ = -1;
        auto alive = alive_;
        Fire(InputActionPhase::Started, index, -1, v, time);
        // The Started callback may have destroyed or disabled the action, or reset it so that this
        // binding no longer drives.
        if (*alive && enabled() && driver_ == index) Fire(InputActionPhase::Performed, index, -1, v, time);
        return;
    }
    if (driverInteraction_ != -1) return;  // an interaction drives the action
    if (driver_ == index) {
        if (actuated) {
            // Writing the same value again raises nothing.
            if (!(v == value_)) Fire(InputActionPhase::Performed, index, -1, v, time);
            return;
        }
        // This binding came to rest: hand over to another actuated binding, or cancel.
        for (size_t j = 0; j < bindings_.size(); ++j) {
            const BindingState& o = *bindings_[j];
            if (static_cast<int>(j) == index || !o.interactions.empty() || !BindingActive(o)) continue;
            // The lowest index wins here, not the strongest value. If a stick returns to centre
            // while a bound key is held, the action goes on with the key's value and no Canceled
            // is raised.
            if (o.value.magnitude() > 0.0f) {
                driver_ = static_cast<int>(j);
                Fire(InputActionPhase::Performed, driver_, -1, o.value, time);
                return;
            }
        }
        Fire(InputActionPhase::Canceled, index, -1, v, time);
        return;
    }
    // Another binding drives; the stronger one takes over.
    if (v.magnitude() > value_.magnitude()) {
        driver_ = index;
        Fire(InputActionPhase::Performed, index, -1, v, time);
    }
}

// Presses and releases at different levels so that a wavering value does not flicker. With a press
// point of 0.5 and a release threshold of 0.75, for example, the button goes down at 0.5 and comes
// up only below 0.375.
void InputAction::DefaultButton(int index, const InputValue& v, bool wasPressed, double time) {
    const InputSettings& s = InputSettings::Current();
    BindingState& b = *bindings_[static_cast<size_t>(index)];
    const float m = v.magnitude();
    if (!wasPressed && m >= s.defaultButtonPressPoint) b.pressed = true;
    if (wasPressed && m < s.defaultButtonPressPoint * s.buttonReleaseThreshold) b.pressed = false;

    if (phase_ == InputActionPhase::Waiting) {
        // Only a fresh press starts the action; a binding that was already down while the action
        // waits does not.
        if (!b.pressed || wasPressed) return;
        driver_ = index;
        driverInteraction_ = -1;
        auto alive = alive_;
        Fire(InputActionPhase::Started, index, -1, v, time);
        if (*alive && enabled() && driver_ == index) Fire(InputActionPhase::Performed, index, -1, v, time);
        return;
    }
    if (driverInteraction_ != -1 || driver_ != index) return;
    if (b.pressed) {
        // The value follows the held button without a callback, so polling sees changes in
        // pressure.
        value_ = v;
        return;
    }
    if (!wasPressed) return;
    for (size_t j = 0; j < bindings_.size(); ++j) {
        const BindingState& o = *bindings_[j];
        // No callback marks this hand-over. The action is canceled only when no other active
        // binding without interactions is still pressed.
        if (static_cast<int>(j) != index && o.interactions.empty() && o.pressed && BindingActive(o)) {
            driver_ = static_cast<int>(j);  // still held through another binding
            value_ = o.value;
            return;
        }
    }
    Fire(InputActionPhase::Canceled, index, -1, v, time);
}

// Records the new state, then calls the action's own listeners for the phase, followed by the
// map's actionTriggered listeners.
void InputAction::Fire(InputActionPhase phase, int binding, int interaction, const InputValue& v,
                       double time) {
    const std::uint64_t frame = CurrentFrame();
    const BindingState* b =
        binding >= 0 && binding < bindingCount() ? bindings_[static_cast<size_t>(binding)].get() : nullptr;
    activeControl_ = b ? b->lastControl : nullptr;
    if (phase == InputActionPhase::Started) {
        startTime_ = time;
        startedFrame_ = frame;
    }
    if (phase == InputActionPhase::Performed) performedFrame_ = frame;
    // Set before any listener runs, so that one polling the action sees the same phase and value
    // as in its context.
    phase_ = phase;
    value_ = v;

    // The context holds plain pointers to the action and the interaction, so a listener must not
    // keep it for later use.
    CallbackContext ctx;
    ctx.action = this;
    ctx.phase = phase;
    ctx.control = activeControl_;
    ctx.interaction = b && interaction >= 0 && interaction < static_cast<int>(b->interactions.size())
                          ? b->interactions[static_cast<size_t>(interaction)].interaction.get()
                          : nullptr;
    ctx.time = time;
    ctx.startTime = startTime_;
    ctx.value = v;

    auto alive = alive_;
    Callbacks& list = phase == InputActionPhase::Started     ? started
                      : phase == InputActionPhase::Performed ? performed
                                                             : canceled;
    // An exception ends this list's remaining listeners but is kept from the caller, and the map's
    // listeners are still called.
    try {
        list.Invoke(ctx);
    } catch (...) {
        ReportCallbackException("input action callback");
    }
    if (!*alive) return;
    if (map_) {
        try {
            map_->actionTriggered.Invoke(ctx);
        } catch (...) {
            ReportCallbackException("input action callback");
        }
    }
    if (!*alive) return;
    // The phase is checked again because a listener may have reset or restarted the action, and
    // that new state must not be wiped.
    if (phase == InputActionPhase::Canceled && phase_ == InputActionPhase::Canceled) EndSilently();
}

// Returns to rest without a callback but still stamps the frame, so WasReleasedThisFrame also
// reports endings that raise no Canceled.
void InputAction::EndSilently() {
    phase_ = InputActionPhase::Waiting;
    value_ = RestValue();
    driver_ = -1;
    driverInteraction_ = -1;
    endedFrame_ = CurrentFrame();
}

// Applies what an interaction reports. Its slot is updated in every case, but callbacks are raised
// only if the interaction drives the action or finds it waiting and takes it over.
void InputAction::InteractionStep(int binding, int interaction, Step step, const InputValue& v, double time) {
    if (binding < 0 || binding >= bindingCount()) return;
    BindingState& b = *bindings_[static_cast<size_t>(binding)];
    if (interaction < 0 || interaction >= static_cast<int>(b.interactions.size())) return;
    InteractionSlot& slot = b.interactions[static_cast<size_t>(interaction)];
    // Both flags are taken before the step changes anything; the lambda below relies on that
    // earlier state.
    const bool drives = driver_ == binding && driverInteraction_ == interaction;
    const bool free = phase_ == InputActionPhase::Waiting;
    auto alive = alive_;
    auto ok = [&] { return *alive && enabled(); };
    // Performing from waiting starts the action first.
    auto autoStart = [&] {
        // If the action is already under way, only its driver may perform. Otherwise this
        // interaction takes over and raises Started, so one Performed step from rest gives
        // listeners Started and then Performed.
        if (!free) return drives;
        driver_ = binding;
        driverInteraction_ = interaction;
        Fire(InputActionPhase::Started, binding, interaction, v, time);
        return ok() && driver_ == binding && driverInteraction_ == interaction;
    };

    switch (step) {
        case Step::Started:
            slot.phase = InputActionPhase::Started;
            slot.startTime = time;
            // If another interaction already drives, only the slot remembers this start.
            if (free) {
                driver_ = binding;
                driverInteraction_ = interaction;
                Fire(InputActionPhase::Started, binding, interaction, v, time);
            }
            break;
        case Step::Performed:
            // The slot is finished before Fire, since a callback may rebuild the list and leave
            // the reference dangling.
            slot.phase = InputActionPhase::Waiting;
            slot.deadline = -1.0;
            slot.ended = true;
            if (autoStart()) {
                Fire(InputActionPhase::Performed, binding, interaction, v, time);
                // A plain Performed completes the action: it returns to waiting with no Canceled
                // callback.
                if (ok() && driver_ == binding && driverInteraction_ == interaction) EndSilently();
            }
            break;
        case Step::PerformedStayStarted:
        case Step::PerformedStayPerformed:
            // Set only when coming from rest, so repeated performs keep the original start time.
            if (slot.phase == InputActionPhase::Waiting) slot.startTime = time;
            slot.phase =
                step == Step::PerformedStayStarted ? InputActionPhase::Started : InputActionPhase::Performed;
            if (autoStart()) {
                Fire(InputActionPhase::Performed, binding, interaction, v, time);
                // Fire left the phase at Performed; setting it back makes the action read as
                // Started between performs. The other variant keeps Performed.
                if (ok() && step == Step::PerformedStayStarted && driver_ == binding &&
                    driverInteraction_ == interaction)
                    phase_ = InputActionPhase::Started;
            }
            break;
        case Step::Canceled:
            slot.phase = InputActionPhase::Waiting;
            slot.deadline = -1.0;
            slot.ended = true;
            // Fire puts the action back to rest itself once the listeners have run.
            if (drives) Fire(InputActionPhase::Canceled, binding, interaction, v, time);
            break;
        case Step::Waiting:
            slot.phase = InputActionPhase::Waiting;
            slot.deadline = -1.0;
            slot.ended = true;
            // Unlike Canceled, this ends the action without telling any listener.
            if (drives) EndSilently();
            break;
    }
}

// Drops all progress without callbacks. The frame stamps are left alone, so a reset does not count
// as a release in WasReleasedThisFrame.
void InputAction::ResetState() {
    phase_ = InputActionPhase::Waiting;
    value_ = RestValue();
    activeControl_ = nullptr;
    driver_ = -1;
    driverInteraction_ = -1;
    for (auto& b : bindings_) {
        b->value = RestValue();
        b->pressed = false;
        // Otherwise a later read without a trigger would fall back on a control from before the
        // reset.
        b->lastControl = nullptr;
        for (InteractionSlot& s : b->interactions) {
            s.phase = InputActionPhase::Waiting;
            s.deadline = -1.0;
            s.ended = false;
            // Reset directly, because the ended flag that would make ProcessBinding do it has just
            // been cleared.
            s.interaction->Reset();
        }
    }
}

// ---- interaction context ----

InputActionPhase InteractionContext::phase() const {
    if (!usable()) return InputActionPhase::Waiting;
    const auto& b = *action_->bindings_[static_cast<size_t>(binding_)];
    return b.interactions[static_cast<size_t>(interaction_)].phase;
}

double InteractionContext::startTime() const {
    // The fallback makes the time elapsed since the start come out as 0.
    if (!usable()) return time_;
    const auto& b = *action_->bindings_[static_cast<size_t>(binding_)];
    return b.interactions[static_cast<size_t>(interaction_)].startTime;
}

bool InteractionContext::ControlIsActuated(float threshold) const {
    const float m = value_.magnitude();
    // At a threshold of 0, a plain m >= threshold would hold even at rest, so 0 and below ask for
    // a value above zero instead.
    return threshold > 0.0f ? m >= threshold : m > 0.0f;
}

// This and the calls below pass on the value and time stored in the context; the control is not
// read again.
void InteractionContext::Started() {
    if (usable()) action_->InteractionStep(binding_, interaction_, InputAction::Step::Started, value_, time_);
}
void InteractionContext::Performed() {
    if (usable())
        action_->InteractionStep(binding_, interaction_, InputAction::Step::Performed, value_, time_);
}
void InteractionContext::PerformedAndStayStarted() {
    if (usable())
        action_->InteractionStep(binding_, interaction_, InputAction::Step::PerformedStayStarted, value_,
                                 time_);
}
void InteractionContext::PerformedAndStayPerformed() {
    if (usable())
        action_->InteractionStep(binding_, interaction_, InputAction::Step::PerformedStayPerformed, value_,
                                 time_);
}
void InteractionContext::Canceled() {
    if (usable())
        action_->InteractionStep(binding_, interaction_, InputAction::Step::Canceled, value_, time_);
}
void InteractionContext::Waiting() {
    if (usable()) action_->InteractionStep(binding_, interaction_, InputAction::Step::Waiting, value_, time_);
}
void InteractionContext::SetTimeout(float seconds) {
    // Written as a negated comparison so that NaN is rejected along with negative values.
    if (!usable() || !(seconds >= 0.0f)) return;
    auto& b = *action_->bindings_[static_cast<size_t>(binding_)];
    // Stored as an absolute time: at time 10, a timeout of 0.5 is due at 10.5, when ProcessTimers
    // picks it up. A later call replaces the earlier deadline.
    b.interactions[static_cast<size_t>(interaction_)].deadline = time_ + seconds;
}

}  // namespace Engine
