/*
 * Maps touch events onto a fixed set of slots and mirrors one of them as the primary touch. Apply
 * updates a slot's state for each event, then WriteSlot copies that state into the slot's controls
 * and, if the slot is primary, into the primary ones too. BeginFrame must run once before a
 * frame's events: it frees the slots of touches that ended, stops motion and ends tap pulses. An
 * ended touch thus stays readable until the next frame starts.
 */
#include "engine/input/Touchscreen.h"

#include <string>

#include "engine/input/InputSettings.h"

namespace Engine {

namespace {
// With `always` set, an unchanged value is still written and reported; otherwise equal values are
// skipped. Button values travel as (value, 0).
void WriteIfChanged(InputControl* c, Vector2 v, std::vector<InputControl*>& written, bool always = false) {
    if (!always && c->ReadVector2() == v) return;
    c->Write(v);
    written.push_back(c);
}
}  // namespace

Touchscreen::Touchscreen() : InputDevice(Device::Touchscreen, "Touchscreen") {
    auto make = [this](const std::string& prefix, int index) {
        SlotControls c{};
        c.position = AddControl(prefix + "position", ControlKind::Vector2,
                                static_cast<int>(PointerControl::Position), index);
        c.delta = AddControl(prefix + "delta", ControlKind::Vector2, static_cast<int>(PointerControl::Delta),
                             index);
        c.press =
            AddControl(prefix + "press", ControlKind::Button, static_cast<int>(PointerControl::Press), index);
        c.tap = AddControl(prefix + "tap", ControlKind::Button, static_cast<int>(PointerControl::Tap), index);
        c.startPosition = AddControl(prefix + "startPosition", ControlKind::Vector2,
                                     static_cast<int>(PointerControl::StartPosition), index);
        return c;
    };
    // The primary controls have no prefix and index -1, so they are named "position", while those
    // of slot 3 are named "touch3/position".
    primary_ = make("", -1);
    for (int i = 0; i < MaxTouches; ++i) slotControls_[i] = make("touch" + std::to_string(i) + "/", i);
}

// Any negative slot selects the primary controls, so only the upper bound has to be rejected.
InputControl* Touchscreen::control(PointerControl which, int slot) const {
    if (slot >= MaxTouches) return nullptr;
    const SlotControls& c = slot < 0 ? primary_ : slotControls_[slot];
    switch (which) {
        case PointerControl::Position:
            return c.position;
        case PointerControl::Delta:
            return c.delta;
        case PointerControl::Press:
            return c.press;
        case PointerControl::Tap:
            return c.tap;
        case PointerControl::StartPosition:
            return c.startPosition;
        default:
            return nullptr;
    }
}

std::vector<TouchState> Touchscreen::touches() const {
    std::vector<TouchState> out;
    for (const TouchState& t : slots_)
        if (t.phase != TouchPhase::None) out.push_back(t);
    return out;
}

int Touchscreen::touchCount() const {
    int n = 0;
    for (const TouchState& t : slots_) n += t.phase != TouchPhase::None;
    return n;
}

int Touchscreen::pressedCount() const {
    int n = 0;
    for (const TouchState& t : slots_) n += t.isDown();
    return n;
}

// An index out of range yields a shared empty state with phase None, so the returned reference is
// valid for any argument.
const TouchState& Touchscreen::slot(int index) const {
    static const TouchState none{};
    return index >= 0 && index < MaxTouches ? slots_[index] : none;
}

const TouchState& Touchscreen::primaryTouch() const {
    return primaryState_;
}

// Ended touches do not match, so an id used again within the same frame starts a new touch in
// another slot instead of reviving the old one.
int Touchscreen::FindActive(int touchId) const {
    for (int i = 0; i < MaxTouches; ++i)
        if (slots_[i].touchId == touchId && slots_[i].isDown()) return i;
    return -1;
}

void Touchscreen::WriteControls(const SlotControls& c, const TouchState& t, bool tapPulse,
                                std::vector<InputControl*>& written) {
    // Position and press are written on every event so that bindings see each touch event.
    WriteIfChanged(c.position, t.position, written, true);
    WriteIfChanged(c.delta, t.delta, written);
    WriteIfChanged(c.press, {t.isDown() ? 1.0f : 0.0f, 0.0f}, written, true);
    WriteIfChanged(c.tap, {tapPulse ? 1.0f : 0.0f, 0.0f}, written);
    WriteIfChanged(c.startPosition, t.startPosition, written);
}

void Touchscreen::WriteSlot(int slot, std::vector<InputControl*>& written) {
    WriteControls(slotControls_[slot], slots_[slot], tapPulse_[slot], written);
    if (slot == primarySlot_) {
        // The primary state is a copy, so it has to be refreshed before its controls are written
        // from it.
        primaryState_ = slots_[slot];
        WriteControls(primary_, primaryState_, tapPulse_[slot], written);
    }
}

void Touchscreen::BeginFrame(std::vector<InputControl*>& written) {
    for (int i = 0; i < MaxTouches; ++i) {
        TouchState& t = slots_[i];
        const bool tapWas = tapPulse_[i];
        tapPulse_[i] = false;
        // Taken before the phase is changed below. A touch that ended in frame 5 is still listed
        // during frame 5, and its slot becomes free when frame 6 begins.
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (t.phase == TouchPhase::None && !tapWas) continue;
        if (ended) {
            t.phase = TouchPhase::None;
        } else if (t.isDown()) {
            // Began and Moved last for one frame; a touch with no new event then reads as
            // Stationary.
            t.phase = TouchPhase::Stationary;
        }
        t.delta = {};
        // Only what changed is written here: the tap pulse ends and the motion stops.
        auto quiet = [&](const SlotControls& c) {
            WriteIfChanged(c.delta, {}, written);
            WriteIfChanged(c.tap, {}, written);
        };
        quiet(slotControls_[i]);
        // primarySlot_ keeps its value after the touch is released, which lets this step clear the
        // primary tap control in the following frame.
        if (i == primarySlot_) {
            primaryState_.phase = t.phase == TouchPhase::None ? TouchPhase::None : t.phase;
            primaryState_.delta = {};
            quiet(primary_);
        }
    }
}

int Touchscreen::Apply(int touchId, TouchPhase phase, Vector2 position, double time,
                       const InputSettings& settings, std::vector<InputControl*>& written) {
    int s = FindActive(touchId);
    if (phase == TouchPhase::Began && s < 0) {
        // Takes the lowest free slot. A slot whose touch ended this frame is not free yet, so with
        // all ten occupied the new touch is ignored.
        for (int i = 0; i < MaxTouches && s < 0; ++i)
            if (slots_[i].phase == TouchPhase::None) s = i;
        if (s < 0) return -1;
        // Counted before the slot is filled, otherwise the new touch would count itself and none
        // could become primary.
        const bool becomesPrimary = pressedCount() == 0;
        TouchState& t = slots_[s];
        t = TouchState{};
        t.touchId = touchId;
        t.slot = s;
        t.phase = TouchPhase::Began;
        t.position = t.startPosition = position;
        t.startTime = time;
        tapPulse_[s] = false;
        // Say the primary in slot 0 lifts while another finger stays down in slot 1. A new touch
        // taking slot 0 in a later frame is not primary, so the link is cut to keep it from
        // driving the primary controls. The finger in slot 1 is not promoted either.
        if (becomesPrimary)
            primarySlot_ = s;
        else if (primarySlot_ == s)
            primarySlot_ = -1;  // the old primary's slot now holds another touch
        WriteSlot(s, written);
        return s;
    }
    if (s < 0) return -1;
    TouchState& t = slots_[s];
    // Uses the old position, so it must precede the assignment. Several moves in one frame add up.
    t.delta += position - t.position;
    t.position = position;
    switch (phase) {
        case TouchPhase::Began:
        case TouchPhase::Moved:
            // A touch that begins and moves in the same frame stays Began, so readers polling once
            // per frame do not miss its start.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            t.phase = phase;
            // Both limits are inclusive, and a canceled touch is never a tap. Only the start and
            // end points are compared, so a finger that wandered and came back can still count.
            t.isTap = phase == TouchPhase::Ended && time - t.startTime <= settings.defaultTapTime &&
                      Vector2::Distance(t.startPosition, position) <= settings.tapRadius;
            tapPulse_[s] = t.isTap;
            break;
        case TouchPhase::None:
            return -1;
    }
    WriteSlot(s, written);
    return s;
}

}  // namespace Engine
