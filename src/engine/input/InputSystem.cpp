/*
 * Collects input events from the platform layer and replays them once per frame into the devices
 * and the enabled action maps. The Queue methods only append to a queue; OnInput later takes each
 * event in order, lets Apply write it to a device and record any pointer event for the UI, and
 * lets Dispatch tell the actions which controls were written. Action callbacks run inside these
 * loops and may change the set of maps, so the loops work on copies and check registration again
 * before each use. The code also holds the process-wide registry that builds interactions and
 * processors by name.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Runtime.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputInteractions.h"
#include "engine/input/InputProcessors.h"
#include "engine/input/Utf8.h"
#include "engine/io/Debug.h"

namespace Engine {

namespace {

// The constructor adds the built-in factories, so they are present before the first lookup or
// registration by anyone else.
struct Registry {
    std::map<std::string, InputSystem::InteractionFactory> interactions;
    std::map<std::string, InputSystem::ProcessorFactory> processors;
    Registry() {
        interactions["Press"] = [] { return std::make_unique<PressInteraction>(); };
        interactions["Hold"] = [] { return std::make_unique<HoldInteraction>(); };
        interactions["Tap"] = [] { return std::make_unique<TapInteraction>(); };
        interactions["MultiTap"] = [] { return std::make_unique<MultiTapInteraction>(); };
        processors["Normalize"] = [] { return std::make_shared<NormalizeProcessor>(); };
        processors["Invert"] = [] { return std::make_shared<InvertProcessor>(); };
        processors["Scale"] = [] { return std::make_shared<ScaleProcessor>(); };
        processors["Clamp"] = [] { return std::make_shared<ClampProcessor>(); };
        processors["AxisDeadzone"] = [] { return std::make_shared<AxisDeadzoneProcessor>(); };
        processors["StickDeadzone"] = [] { return std::make_shared<StickDeadzoneProcessor>(); };
    }
};

// The local static is built on the first call, which lets code that runs during static
// initialisation register its own types without depending on the order in which source files are
// initialised.
Registry& registry() {
    static Registry r;
    return r;
}

// Works per component, so (NaN, 3) becomes (0, 3). One bad reading would otherwise stay in device
// state and spread through every delta computed from it.
Vector2 Finite(Vector2 v) {
    return {std::isfinite(v.x) ? v.x : 0.0f, std::isfinite(v.y) ? v.y : 0.0f};
}

}  // namespace

// Without a runtime, callers share one static set of defaults. Changes written to it last for the
// process but are not copied into an input system created later, which starts with its own
// settings.
InputSettings& InputSettings::Current() {
    static InputSettings defaults;
    InputSystem* s = InputSystem::Current();
    return s ? s->settings() : defaults;
}

InputSystem::InputSystem() = default;

InputSystem::~InputSystem() {
    // The maps are held as raw pointers and not owned, so they are told to detach rather than
    // deleted. This loop walks maps_ itself, so DetachFromSystem must not add or remove entries.
    for (InputActionMap* m : maps_) m->DetachFromSystem();
}

InputSystem& InputSystem::Get() {
    return Runtime::Get().GetSystem<InputSystem>();
}

InputSystem* InputSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->GetSystem<InputSystem>() : nullptr;
}

// ---- registries ----

void InputSystem::RegisterInteraction(const std::string& name, InteractionFactory factory) {
    // An empty factory is ignored. Registering a name that exists replaces its factory, built-in
    // ones included, and affects only objects created afterwards.
    if (factory) registry().interactions[name] = std::move(factory);
}

void InputSystem::RegisterProcessor(const std::string& name, ProcessorFactory factory) {
    if (factory) registry().processors[name] = std::move(factory);
}

std::unique_ptr<InputInteraction> InputSystem::CreateInteraction(const InteractionSpec& spec) {
    auto it = registry().interactions.find(spec.name);
    if (it == registry().interactions.end()) {
        Debug::LogError("Input: no interaction is registered as '" + spec.name + "'");
        return nullptr;
    }
    auto interaction = it->second();
    // A parameter the interaction doesn't know costs a warning only; the object is still returned
    // with the others set.
    for (const NamedParameter& p : spec.parameters)
        if (!interaction->SetParameter(p.name, p.value))
            Debug::LogWarning("Input: interaction '" + spec.name + "' has no parameter '" + p.name + "'");
    return interaction;
}

std::shared_ptr<InputProcessor> InputSystem::CreateProcessor(const ProcessorSpec& spec) {
    // A ready-made instance takes precedence over the name and is shared, not cloned. The
    // parameters below are then set on that same object, so everyone holding it sees them.
    std::shared_ptr<InputProcessor> processor = spec.instance;
    if (!processor) {
        auto it = registry().processors.find(spec.name);
        if (it == registry().processors.end()) {
            Debug::LogError("Input: no processor is registered as '" + spec.name + "'");
            return nullptr;
        }
        processor = it->second();
    }
    for (const NamedParameter& p : spec.parameters)
        if (!processor->SetParameter(p.name, p.value))
            Debug::LogWarning("Input: processor '" + spec.name + "' has no parameter '" + p.name + "'");
    return processor;
}

// ---- maps ----

void InputSystem::RegisterMap(InputActionMap* map) {
    if (!map || IsRegistered(map)) return;
    // A map belongs to one system at a time. It leaves the old one first, since that system would
    // otherwise keep dispatching to it.
    if (map->system() && map->system() != this) map->system()->UnregisterMap(map);
    maps_.push_back(map);
    map->system_ = this;
}

void InputSystem::UnregisterMap(InputActionMap* map) {
    // The entry goes before the map is detached, so the map is already unregistered when
    // DetachFromSystem runs. A null or unknown pointer removes nothing.
    maps_.erase(std::remove(maps_.begin(), maps_.end(), map), maps_.end());
    if (map && map->system() == this) map->DetachFromSystem();
}

// Compares addresses and never dereferences the pointer, which is why the frame loops can ask
// about a map that a callback may have destroyed.
bool InputSystem::IsRegistered(const InputActionMap* map) const {
    return std::find(maps_.begin(), maps_.end(), map) != maps_.end();
}

// ---- feeding ----

void InputSystem::QueueTouch(int touchId, TouchPhase phase, Vector2 position, bool fromMouse) {
    if (touchId < 0) return;  // -1 is the mouse's pointer id
    QueuedEvent e{QueuedEvent::Kind::Touch};
    e.code = touchId;
    e.fromMouse = fromMouse;
    e.phase = phase;
    e.value = Finite(position);
    queue_.push_back(std::move(e));
}

void InputSystem::QueueKey(Key key, bool down) {
    if (!IsValidKey(key)) return;
    QueuedEvent e{QueuedEvent::Kind::Key};
    e.code = static_cast<int>(key);
    e.down = down;
    queue_.push_back(std::move(e));
}

void InputSystem::QueueText(std::string_view utf8) {
    QueuedEvent e{QueuedEvent::Kind::Text};
    e.text = Utf8::Decode(utf8);
    // Control characters come from keys, not from text.
    e.text.erase(
        std::remove_if(e.text.begin(), e.text.end(), [](char32_t c) { return c < 0x20 || c == 0x7F; }),
        e.text.end());
    // Text made up only of control characters queues nothing, while "a" followed by a newline
    // queues just "a".
    if (!e.text.empty()) queue_.push_back(std::move(e));
}

void InputSystem::QueueMouseMove(Vector2 position) {
    QueuedEvent e{QueuedEvent::Kind::MouseMove};
    e.value = Finite(position);
    queue_.push_back(std::move(e));
}

void InputSystem::QueueMouseButton(PointerControl button, bool down) {
    QueuedEvent e{QueuedEvent::Kind::MouseButton};
    e.code = static_cast<int>(button);
    e.down = down;
    queue_.push_back(std::move(e));
}

void InputSystem::QueueMouseScroll(Vector2 delta) {
    QueuedEvent e{QueuedEvent::Kind::MouseScroll};
    e.value = Finite(delta);
    queue_.push_back(std::move(e));
}

void InputSystem::QueueGamepadButton(GamepadControl button, bool down) {
    QueuedEvent e{QueuedEvent::Kind::Gamepad};
    e.code = static_cast<int>(button);
    // Buttons, triggers and sticks share one event kind: a button is 1 or 0 in x, a trigger uses x
    // alone and a stick uses both components.
    e.value = {down ? 1.0f : 0.0f, 0.0f};
    queue_.push_back(std::move(e));
}

void InputSystem::QueueGamepadAxis(GamepadControl trigger, float value) {
    QueuedEvent e{QueuedEvent::Kind::Gamepad};
    e.code = static_cast<int>(trigger);
    e.value = Finite({value, 0.0f});
    queue_.push_back(std::move(e));
}

void InputSystem::QueueGamepadStick(GamepadControl stick, Vector2 value) {
    QueuedEvent e{QueuedEvent::Kind::Gamepad};
    e.code = static_cast<int>(stick);
    e.value = Finite(value);
    queue_.push_back(std::move(e));
}

// ---- frame ----

std::vector<const InputControl*> InputSystem::FindControls(const Binding& binding) const {
    std::vector<const InputControl*> out;
    // A composite yields an empty list, as it reads no control of its own.
    if (binding.isComposite()) return out;
    const InputDevice* devices[] = {&keyboard_, &mouse_, &touchscreen_, &gamepad_};
    for (const InputDevice* d : devices) {
        // A device is skipped unless the binding names a usage, names this kind of device, or
        // names Pointer, which covers both mouse and touchscreen. Matches then decides control by
        // control. The returned pointers belong to the devices.
        if (binding.usage == ControlUsage::None && binding.device != d->kind() &&
            !(binding.device == Device::Pointer &&
              (d->kind() == Device::Mouse || d->kind() == Device::Touchscreen)))
            continue;
        for (auto& c : d->controls())
            if (binding.Matches(*c)) out.push_back(c.get());
    }
    return out;
}

// Updates the device and appends the controls it changed to written, which Dispatch reads next.
// Some paths return early and so send the UI no pointer event, though the device may already have
// been updated.
void InputSystem::Apply(const QueuedEvent& e, double now, std::vector<InputControl*>& written) {
    using K = QueuedEvent::Kind;
    switch (e.kind) {
        case K::Touch: {
            if (e.phase == TouchPhase::None) return;
            const int slot = touchscreen_.Apply(e.code, e.phase, e.value, now, settings_, written);
            // A stationary touch has reached the touchscreen by now but leaves touchPositions_
            // alone. The delta of the next move therefore counts from the last position recorded
            // there.
            if (slot < 0 || e.phase == TouchPhase::Stationary) return;
            const TouchState& t = touchscreen_.slot(slot);
            // Looked up before the table is updated below, since it supplies both the phase and
            // the previous position. A touch that begins at (100, 200) gets a zero delta; moving
            // to (110, 205) then gives (10, 5).
            auto known = touchPositions_.find(e.code);
            PointerEvent p;
            p.device = Device::Touchscreen;
            p.pointerId = e.code;
            // A second "began" for a touch that is down is a move.
            p.phase =
                e.phase == TouchPhase::Began && known != touchPositions_.end() ? TouchPhase::Moved : e.phase;
            p.position = t.position;
            p.delta = known != touchPositions_.end() ? t.position - known->second : Vector2{};
            p.time = now;
            if (!e.fromMouse) pointerEvents_.push_back(p);
            // Forgetting a finished touch lets the same id begin again later as a new touch with a
            // zero delta.
            if (p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled)
                touchPositions_.erase(e.code);
            else
                touchPositions_[e.code] = t.position;
            break;
        }
        case K::Key:
            keyboard_.SetKey(static_cast<Key>(e.code), e.down, written);
            break;
        case K::Text:
            keyboard_.AddText(e.text);
            break;
        case K::MouseMove: {
            // Must be read before MoveTo overwrites it, or every mouse delta would be zero.
            const Vector2 before = mouse_.position()->ReadVector2();
            mouse_.MoveTo(e.value, written);
            pointerEvents_.push_back(
                PointerEvent{Device::Mouse, -1, TouchPhase::Moved, e.value, e.value - before, now});
            break;
        }
        case K::MouseButton: {
            const auto button = static_cast<PointerControl>(e.code);
            if (!mouse_.SetButton(button, e.down, written)) return;
            // Other buttons still write their controls for actions to see, but the UI hears only
            // about the left one or Press.
            if (button == PointerControl::LeftButton || button == PointerControl::Press)
                pointerEvents_.push_back(PointerEvent{Device::Mouse,
                                                      -1,
                                                      e.down ? TouchPhase::Began : TouchPhase::Ended,
                                                      mouse_.position()->ReadVector2(),
                                                      {},
                                                      now});
            break;
        }
        case K::MouseScroll:
            mouse_.AddScroll(e.value, written);
            break;
        case K::Gamepad:
            gamepad_.Set(static_cast<GamepadControl>(e.code), e.value, written);
            break;
    }
}

void InputSystem::Dispatch(std::vector<InputControl*>& written, double now) {
    // Each control once per event, in the order first written.
    std::vector<InputControl*> unique;
    for (InputControl* c : written)
        if (std::find(unique.begin(), unique.end(), c) == unique.end()) unique.push_back(c);
    // Emptied before any callback runs, so OnInput can reuse the same vector for the next event.
    written.clear();
    for (InputControl* c : unique) {
        // Copied because a callback may register or remove maps while the loop runs. The copy is
        // taken again for each control, so a map added while one control is handled takes part
        // from the next one.
        const auto maps = maps_;
        for (InputActionMap* m : maps) {
            // A callback may disable or destroy the map: check before each use.
            for (size_t i = 0; IsRegistered(m) && m->enabled() && i < m->actions().size(); ++i)
                m->actions()[i]->OnControlWritten(*this, *c, now);
        }
    }
}

void InputSystem::OnInput() {
    Runtime& rt = Runtime::Get();
    // One timestamp serves the whole frame: a press and a release queued in the same frame are
    // reported with equal times.
    const double now = rt.time().unscaledTime;
    pointerEvents_.clear();

    std::vector<InputControl*> written;
    keyboard_.BeginFrame(rt.time().frameCount);
    mouse_.BeginFrame(written);
    touchscreen_.BeginFrame(written);
    // Sends out whatever the mouse and touchscreen wrote while starting the frame, before any new
    // event can overwrite it.
    Dispatch(written, now);

    // Maps enabled since the last frame look at what is already held.
    for (InputActionMap* m : std::vector<InputActionMap*>(maps_)) {
        if (!IsRegistered(m) || !m->pendingInitialCheck) continue;
        // Cleared before the callbacks, so a request raised by one of them survives until the next
        // frame. It is also cleared for a map that is disabled again by now, which then gets no
        // check.
        m->pendingInitialCheck = false;
        for (size_t i = 0; IsRegistered(m) && m->enabled() && i < m->actions().size(); ++i)
            m->actions()[i]->CheckInitialState(*this, now);
    }

    // Taking the queue away first means events queued by callbacks wait for the next frame instead
    // of growing the list being walked.
    auto events = std::move(queue_);
    queue_.clear();
    // Dispatching after each event, not once at the end, lets actions see a key go down and up
    // within one frame; a single pass would show only the final state.
    for (const QueuedEvent& e : events) {
        Apply(e, now, written);
        Dispatch(written, now);
    }

    // Timers run last, so a release that arrived this frame reaches the actions before they check
    // how much time has passed.
    for (InputActionMap* m : std::vector<InputActionMap*>(maps_))
        for (size_t i = 0; IsRegistered(m) && m->enabled() && i < m->actions().size(); ++i)
            m->actions()[i]->ProcessTimers(*this, now);
}

}  // namespace Engine
