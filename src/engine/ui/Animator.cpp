/*
 * Steps a state machine over a shared, read-only controller. Each step moves the current state's
 * normalized time, fires the events it passed, and then either continues a running transition or
 * looks for a new one to begin. Event handlers run in the middle of a step and may call back into
 * the animator, so jumps raise generation_, and the stepping code compares it after dispatch and
 * gives up the rest of the step if it changed. Parameter values are copied from the controller on
 * Rebind, which must run before they can be set or read.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/Debug.h"

namespace Engine {

namespace {
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        default:
            return "trigger";
    }
}
// The same cap bounds the search for an exit point in ExitTimeReached.
constexpr int kMaxLoopsPerStep = 64;  // events of a very short looping state fire at most this often per step
}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Registered event handlers survive the swap; parameters and state do not, because Rebind
    // rebuilds them from the new controller.
    controller_ = std::move(controller);
    Rebind();
}

void Animator::Rebind() {
    values_.clear();
    current_ = next_ = Run{};
    transitionElapsed_ = transitionDuration_ = 0.0f;
    // Raised even when no controller is set, so a step in progress stops before it indexes states
    // that belong to the old one.
    ++generation_;
    needsRebind_ = false;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters()) {
        Value v{p.type};
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset whatever its defaultBool says.
        v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
        values_.emplace_back(p.name, v);
    }
    current_.index = controller_->defaultStateIndex();
    // Lets an event placed exactly at time 0 fire on the first step, which would otherwise only
    // cover times after the start.
    current_.inclusiveStart = true;
}

// ---- parameters ----

Animator::Value* Animator::Find(const std::string& name, AnimatorParameterType type, bool) {
    // Names are searched in order, so the first of two equal names is used. A missing name or a
    // type mismatch logs a warning and returns null, which the setters treat as nothing to do.
    for (auto& [n, v] : values_) {
        if (n != name) continue;
        if (v.type != type) {
            Debug::LogWarning("Animator: parameter '" + name + "' is a " + TypeName(v.type) + ", not a " +
                              TypeName(type));
            return nullptr;
        }
        return &v;
    }
    Debug::LogWarning("Animator: parameter '" + name + "' does not exist");
    return nullptr;
}

const Animator::Value* Animator::FindRead(const std::string& name) const {
    // Silent, unlike Find: the getters fall back to 0 or false, and a condition on an unknown
    // parameter fails.
    for (auto& [n, v] : values_)
        if (n == name) return &v;
    return nullptr;
}

bool Animator::HasParameter(const std::string& name) const {
    return FindRead(name) != nullptr;
}

void Animator::SetFloat(const std::string& name, float value) {
    // NaN and infinity are dropped without a warning and the previous value stays.
    if (Value* v = Find(name, AnimatorParameterType::Float, true); v && std::isfinite(value)) v->f = value;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (Value* v = Find(name, AnimatorParameterType::Int, true)) v->i = value;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (Value* v = Find(name, AnimatorParameterType::Bool, true)) v->b = value;
}
void Animator::SetTrigger(const std::string& name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger, true)) v->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger, true)) v->b = false;
}
float Animator::GetFloat(const std::string& name) const {
    const Value* v = FindRead(name);
    return v && v->type == AnimatorParameterType::Float ? v->f : 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
    const Value* v = FindRead(name);
    return v && v->type == AnimatorParameterType::Int ? v->i : 0;
}
bool Animator::GetBool(const std::string& name) const {
    const Value* v = FindRead(name);
    return v && (v->type == AnimatorParameterType::Bool || v->type == AnimatorParameterType::Trigger) && v->b;
}

// ---- states ----

bool Animator::HasState(const std::string& state) const {
    return controller_ && controller_->FindStateIndex(state) >= 0;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    const int i = controller_ ? controller_->FindStateIndex(state) : -1;
    if (i < 0) {
        Debug::LogWarning("Animator: state '" + state + "' does not exist");
        return;
    }
    // Only a start at exactly 0 includes events at the start time: Play at 0.5 does not fire an
    // event placed at 0.5.
    current_ = Run{i, std::isfinite(normalizedTime) ? normalizedTime : 0.0f, normalizedTime == 0.0f};
    next_ = Run{};
    ++generation_;
}

AnimatorStateInfo Animator::Info(const Run& run) const {
    AnimatorStateInfo info;
    if (!controller_ || run.index < 0) return info;
    const AnimatorState& s = controller_->states()[static_cast<size_t>(run.index)];
    info.name = s.name;
    info.normalizedTime = run.normalizedTime;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    return Info(current_);
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const {
    return Info(next_);
}

// ---- stepping ----

void Animator::Update() {
    Update(updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::OnEnable() {
    if (needsRebind_) Rebind();
}

void Animator::OnDisable() {
    // The reset is put off until OnEnable, so state and parameters can still be read while
    // disabled. A Rebind in between, for example through SetController, clears the flag.
    if (!keepStateOnDisable) needsRebind_ = true;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold, and an empty list holds. The triggers read here are not cleared
    // until Begin, so a transition that is turned down later leaves them set.
    for (const AnimatorCondition& c : t.conditions) {
        const Value* v = FindRead(c.parameter);
        if (!v) return false;
        // Integers are compared as floats, so beyond 2^24 neighbouring values can compare equal.
        const float num = v->type == AnimatorParameterType::Int ? static_cast<float>(v->i) : v->f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v->b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v->b;
                break;
            case AnimatorConditionMode::Greater:
                ok = num > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = num < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = num == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = num != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, float prev, float next, bool inclusive) const {
    const AnimatorState& s = controller_->states()[static_cast<size_t>(current_.index)];
    // Here the exit time is a plain threshold that stays reached on later steps. For a looping
    // state this applies from 1.0 up, where it counts whole loops: 2.5 means halfway through the
    // third.
    if (!s.loop || t.exitTime >= 1.0f) return next >= t.exitTime;
    // Looping: the exit point of some loop lies in this step.
    for (float k = std::floor(prev), n = 0; k <= std::floor(next) && n < kMaxLoopsPerStep; k += 1.0f, ++n) {
        // With exitTime 0.75, a step from 1.7 to 1.8 contains 1.75 and passes. A step from 1.8 to
        // 1.9 does not, and the transition has to wait for 2.75.
        const float at = k + t.exitTime;
        if ((at > prev || (inclusive && at == prev)) && at <= next) return true;
    }
    return false;
}

void Animator::Fire(const AnimationEvent& e) {
    // Iterates over a copy because a handler may add or remove handlers. One added during dispatch
    // first runs at the next event, and one removed during dispatch can still be called this time.
    const auto handlers = handlers_;
    for (const Handler& h : handlers) {
        if (h.name != e.functionName) continue;
        // Checked right before the call, since an earlier handler may have destroyed this owner.
        if (h.owned && !h.owner) continue;
        try {
            h.fn(e);
        } catch (...) {
            // An exception goes to the current Runtime, if there is one, and the remaining
            // handlers still run.
            if (Runtime* rt = Runtime::Current())
                rt->ReportException(std::current_exception(), "animation event");
        }
    }
    std::erase_if(handlers_, [](const Handler& h) { return h.owned && !h.owner; });
}

void Animator::Advance(Run& run, float delta) {
    if (run.index < 0) return;
    const AnimatorState& s = controller_->states()[static_cast<size_t>(run.index)];
    // The lower bound keeps a zero-length state from dividing by zero.
    const float length = std::max(s.length, 1e-4f);
    const float prev = run.normalizedTime;
    // Half a second at state speed 2 in a 4-second state adds 0.25.
    const float next = prev + delta * s.speed / length;
    const bool inclusive = run.inclusiveStart;
    // Stored before any event fires, so handlers read the new time and a Play made by one of them
    // is not overwritten afterwards.
    run.normalizedTime = next;
    run.inclusiveStart = false;
    // Time that stands still or runs backwards fires nothing, except that a zero-length first step
    // still fires events at the start time.
    if (!(next > prev) && !(inclusive && next == prev)) return;

    // Events in this step, in time order.
    std::vector<std::pair<float, const AnimationEvent*>> due;
    for (const AnimationEvent& e : s.events) {
        if (!s.loop) {
            if ((e.normalizedTime > prev || (inclusive && e.normalizedTime == prev)) &&
                e.normalizedTime <= next)
                due.emplace_back(e.normalizedTime, &e);
            continue;
        }
        int n = 0;
        for (float k = std::floor(prev); k <= std::floor(next) && n < kMaxLoopsPerStep; k += 1.0f, ++n) {
            // A step from 0.9 to 2.2 passes an event at 0.1 twice, at 1.1 and 2.1; the candidate
            // 0.1 of loop 0 lies before the step.
            const float at = k + e.normalizedTime;
            if ((at > prev || (inclusive && at == prev)) && at <= next) due.emplace_back(at, &e);
        }
    }
    // Events due at the same time keep the controller's order.
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.first < b.first; });
    const std::uint64_t gen = generation_;
    const auto keep = controller_;  // a handler may swap the controller
    for (auto& [at, e] : due) {
        Fire(*e);
        if (generation_ != gen) return;  // a handler jumped elsewhere
    }
}

void Animator::Begin(const AnimatorTransition& t, int to) {
    // Triggers the transition used are spent.
    for (const AnimatorCondition& c : t.conditions)
        for (auto& [n, v] : values_)
            if (n == c.parameter && v.type == AnimatorParameterType::Trigger) v.b = false;
    Run dest{to, t.offset, t.offset == 0.0f};
    ++generation_;
    // Without a duration the switch is immediate. Otherwise the destination waits in next_ and
    // current_ keeps running until Update has counted the duration down.
    if (t.duration <= 0.0f) {
        current_ = dest;
        next_ = Run{};
    } else {
        next_ = dest;
        transitionElapsed_ = 0.0f;
        transitionDuration_ = t.duration;
    }
}

void Animator::Update(float deltaTime) {
    if (!controller_ || current_.index < 0 || !std::isfinite(deltaTime)) return;
    // Negative time or speed counts as zero, so only a state's own speed can move it backwards.
    const float delta = std::max(0.0f, deltaTime) * std::max(0.0f, speed);
    const std::uint64_t gen = generation_;
    const auto keep = controller_;
    // Advance overwrites both values, and the exit-time check below needs the interval this step
    // covered.
    const float prev = current_.normalizedTime;
    const bool inclusive = current_.inclusiveStart;
    Advance(current_, delta);
    if (generation_ != gen) return;

    // During a transition both states advance and fire events, and no other transition is
    // considered, not even on the step that completes this one.
    if (next_.index >= 0) {
        Advance(next_, delta);
        if (generation_ != gen) return;
        transitionElapsed_ += delta;
        // With duration 0.25 and steps of 0.1, the third step after the beginning reaches 0.3 and
        // finishes. The destination keeps the normalized time it has gained instead of restarting.
        if (transitionElapsed_ >= transitionDuration_) {
            current_ = next_;
            next_ = Run{};
        }
        return;
    }

    const std::string& currentName = controller_->states()[static_cast<size_t>(current_.index)].name;
    auto consider = [&](bool anyState) {
        for (const AnimatorTransition& t : controller_->transitions()) {
            // An empty source name marks a transition that may leave any state.
            if (anyState != t.from.empty()) continue;
            if (!anyState && t.from != currentName) continue;
            const int to = controller_->FindStateIndex(t.to);
            if (to < 0 || (anyState && to == current_.index && !t.canTransitionToSelf)) continue;
            // Without exit time a transition needs a condition.
            if (!t.hasExitTime && t.conditions.empty()) continue;
            if (!ConditionsHold(t)) continue;
            if (t.hasExitTime && !ExitTimeReached(t, prev, current_.normalizedTime, inclusive)) continue;
            Begin(t, to);
            return true;
        }
        return false;
    };
    // Transitions from any state take precedence over those of the current state. Within each
    // group the first match in the controller's order wins.
    if (!consider(true)) consider(false);
}

// ---- event handlers ----

std::uint64_t Animator::AddEventHandler(const std::string& functionName, EventHandler handler,
                                        Component* owner) {
    if (!handler) return 0;
    // The owned flag is kept beside the reference because an empty reference alone could mean
    // either no owner or a destroyed one. Ids start at 1, which leaves 0 for a rejected empty
    // handler.
    handlers_.push_back(
        Handler{++lastHandlerId_, functionName, std::move(handler), owner != nullptr, Ref<Component>(owner)});
    return lastHandlerId_;
}

void Animator::RemoveEventHandler(std::uint64_t id) {
    std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

}  // namespace Engine
