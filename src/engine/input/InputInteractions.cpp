/*
 * Turns the magnitude of one binding into started, performed and canceled steps for press, hold,
 * tap and multi-tap gestures. Each Process call compares the magnitude with a press point and a
 * release point, then moves the phase through the context. All but the press also set a timeout,
 * which comes back through the same Process with timerHasExpired set. Press points and times of
 * zero or less are taken from the settings on each call.
 */
#include "engine/input/InputInteractions.h"

#include "engine/input/InputSettings.h"

namespace Engine {

namespace {
float PressPointOr(float p) {
    return p > 0.0f ? p : InputSettings::Current().defaultButtonPressPoint;
}
// The release point is a fraction of the press point, which keeps a value hovering near the press
// point from toggling. With a press point of 0.5 and a threshold of 0.75 it is 0.375, so a pressed
// control at 0.4 still counts as held.
float ReleasePoint(float press) {
    return press * InputSettings::Current().buttonReleaseThreshold;
}
bool Released(const InteractionContext& c, float press) {
    return c.ComputeMagnitude() < ReleasePoint(press);
}
}  // namespace

// ---- Press ----
void PressInteraction::Process(InteractionContext& c) {
    const float press = PressPointOr(pressPoint);
    if (!pressed_ && c.ControlIsActuated(press)) {
        pressed_ = true;
        c.Started();
        // ReleaseOnly remains started here and performs when the control is let go.
        if (behavior != Behavior::ReleaseOnly) c.PerformedAndStayPerformed();
    } else if (pressed_ && Released(c, press)) {
        pressed_ = false;
        switch (behavior) {
            case Behavior::PressOnly:
                c.Canceled();
                break;
            case Behavior::ReleaseOnly:
                c.Performed();
                break;
            case Behavior::PressAndRelease:
                // Performs a second time for the release, then cancels, because performing this
                // way would otherwise leave the action in the performed phase.
                c.PerformedAndStayPerformed();
                c.Canceled();
                break;
        }
    }
}

bool PressInteraction::SetParameter(const std::string& name, float value) {
    if (name == "pressPoint") return pressPoint = value, true;
    if (name == "behavior") {
        const int b = static_cast<int>(value);
        // A number outside 0 to 2 selects PressOnly.
        behavior = (b >= 0 && b <= 2) ? static_cast<Behavior>(b) : Behavior::PressOnly;
        return true;
    }
    return false;
}

// ---- Hold ----
void HoldInteraction::Process(InteractionContext& c) {
    const float press = PressPointOr(pressPoint);
    const float hold = duration > 0.0f ? duration : InputSettings::Current().defaultHoldTime;
    if (c.timerHasExpired()) {
        // Performs once per hold, and only if no release has canceled it before the timeout.
        if (c.isStarted() && !held_) {
            held_ = true;
            c.PerformedAndStayPerformed();
        }
        return;
    }
    if (c.isWaiting()) {
        if (c.ControlIsActuated(press)) {
            held_ = false;
            c.Started();
            c.SetTimeout(hold);
        }
    } else if (Released(c, press)) {
        // Reached from both started and performed, so letting go early and letting go after a full
        // hold both end in a cancel.
        held_ = false;
        c.Canceled();
    }
}

bool HoldInteraction::SetParameter(const std::string& name, float value) {
    if (name == "duration") return duration = value, true;
    if (name == "pressPoint") return pressPoint = value, true;
    return false;
}

// ---- Tap ----
void TapInteraction::Process(InteractionContext& c) {
    const float press = PressPointOr(pressPoint);
    const float tap = duration > 0.0f ? duration : InputSettings::Current().defaultTapTime;
    if (c.timerHasExpired()) {
        if (down_) c.Canceled();  // held too long
        return;
    }
    if (!down_ && c.ControlIsActuated(press)) {
        down_ = true;
        c.Started();
        c.SetTimeout(tap);
    } else if (down_ && Released(c, press)) {
        // The small margin keeps a release right at the limit from failing through rounding in the
        // subtraction.
        if (c.time() - c.startTime() <= tap + 1e-9)
            c.Performed();
        else
            c.Canceled();
    }
}

bool TapInteraction::SetParameter(const std::string& name, float value) {
    if (name == "duration") return duration = value, true;
    if (name == "pressPoint") return pressPoint = value, true;
    return false;
}

// ---- MultiTap ----
void MultiTapInteraction::Reset() {
    // Process leaves state_ as it is when it performs or cancels, so a finished gesture depends on
    // this call to accept a new first press.
    state_ = State::WaitingForPress;
    taps_ = 0;
    lastEdge_ = 0.0;
}

void MultiTapInteraction::Process(InteractionContext& c) {
    const InputSettings& s = InputSettings::Current();
    const float press = PressPointOr(pressPoint);
    const double maxTap = tapTime > 0.0f ? tapTime : s.defaultTapTime;
    const double maxDelay = tapDelay > 0.0f ? tapDelay : s.multiTapDelayTime;
    const int needed = tapCount > 1 ? tapCount : 2;
    const bool actuated = c.ControlIsActuated(press);
    const bool released = Released(c, press);
    const double now = c.time();

    if (c.timerHasExpired()) {
        // Held too long, or the next tap did not come in time.
        if (state_ != State::WaitingForPress) c.Canceled();
        return;
    }
    switch (state_) {
        case State::WaitingForPress:
            if (actuated) {
                taps_ = 0;
                lastEdge_ = now;
                state_ = State::WaitingForRelease;
                c.Started();
                c.SetTimeout(static_cast<float>(maxTap));
            }
            break;
        case State::WaitingForRelease:
            // Time is tested before the release, so a release that comes too late cancels even if
            // no timeout call came first.
            if (now - lastEdge_ > maxTap + 1e-9) {
                c.Canceled();
            } else if (released) {
                if (++taps_ >= needed) {
                    c.Performed();
                } else {
                    // The delay runs from this release, whereas the length of a tap runs from its
                    // press, so lastEdge_ moves at both.
                    lastEdge_ = now;
                    state_ = State::WaitingForNextPress;
                    c.SetTimeout(static_cast<float>(maxDelay));
                }
            }
            break;
        case State::WaitingForNextPress:
            if (now - lastEdge_ > maxDelay + 1e-9) {
                c.Canceled();
            } else if (actuated) {
                lastEdge_ = now;
                state_ = State::WaitingForRelease;
                c.SetTimeout(static_cast<float>(maxTap));
            }
            break;
    }
}

bool MultiTapInteraction::SetParameter(const std::string& name, float value) {
    if (name == "tapTime") return tapTime = value, true;
    if (name == "tapDelay") return tapDelay = value, true;
    if (name == "tapCount") {
        // The range is checked before the cast, so values an int cannot hold never reach it.
        // Anything outside 2 to 100, NaN included, becomes 2, and 3.7 becomes 3.
        tapCount = value >= 2.0f && value <= 100.0f ? static_cast<int>(value) : 2;
        return true;
    }
    if (name == "pressPoint") return pressPoint = value, true;
    return false;
}

}  // namespace Engine
