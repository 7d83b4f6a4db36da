/*
 * Runs the curtain as a state machine: CloseDoor and OpenDoor choose the direction and end point,
 * and Update moves the image and ends the motion. They share startY_, targetPoint_ and timer_,
 * from which Update works out the height each frame. GoToMenu decides from the state whether a
 * request switches at once, starts a motion or waits. OnMenuDidChange keeps currentScreen in step
 * with the screen channel, while targetScreen holds the screen asked for.
 */
#include "ui/framework/GarageDoor.h"

#include <algorithm>

#include "core/events/VoidEventChannel.h"
#include "core/logging/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "hub/assets/Events/UI.h"
#include "ui/framework/events/MenuScreenEvent.h"
#include "ui/framework/events/MenuSoundEventChannel.h"

namespace Pellucor::Quarnvane::UI {

namespace {
void Sound(MenuSoundID id) {
    if (auto* channel = DVAssets::MenuSoundEventChannel()) channel->RaiseEvent(id, 0.0f);
}
void Switch(MenuScreen screen) {
    if (auto* channel = DVAssets::MenuScreenVisibilityChannel()) channel->RaiseEvent(screen);
}
std::string Name(MenuScreen screen) {
    return Engine::EnumToString(screen);
}
}  // namespace

void GarageDoor::Awake() {
    if (auto* channel = DVAssets::MenuScreenVisibilityChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &GarageDoor::OnMenuDidChange);
    if (auto* channel = DVAssets::OpenGarageDoorChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &GarageDoor::OpenDoor);
    setState(State::Opening);
    currentScreen = MenuScreen::Nothing;
    // The timer starts at its end, so unless a door call resets it, the first Update gets t = 1
    // and goes straight to Open.
    timer_ = garageDoorAnimDuration;
}

void GarageDoor::OnDestroy() {
    // The handlers are bound to this object, so they must be dropped before it goes away.
    subscriptions_.Clear();
}

void GarageDoor::setState(State value) {
    Log::Verbose("Garage door {0} => {1}", Engine::EnumToString(state_), Engine::EnumToString(value));
    state_ = value;
}

void GarageDoor::GoToMenu(MenuScreen newTargetScreen) {
    Log::Verbose("GoToMenu({0})", Name(newTargetScreen));
    const MenuScreen pending = targetScreen;
    const bool doorless = IsDoorless(newTargetScreen);
    switch (state_) {
        case State::Closed:
            Switch(newTargetScreen);
            break;
        case State::Open:
            if (doorless && IsDoorless(currentScreen))
                Switch(newTargetScreen);
            else
                CloseDoor(newTargetScreen);
            break;
        case State::Opening:
            // A doorless request lets the opening finish; Update then finds targetScreen different
            // from currentScreen and calls GoToMenu again.
            if (!doorless) CloseDoor(newTargetScreen);
            break;
        case State::Closing:
            if (doorless || currentScreen == pending) {
                currentScreen = pending;
                OpenDoor();
            }
            break;
    }
    targetScreen = newTargetScreen;
}

void GarageDoor::CloseDoor(MenuScreen screen) {
    // This test needs the old state, so it must come before setState; closing a door that is
    // already closing makes no second sound.
    if (state_ == State::Open || state_ == State::Opening) Sound(MenuSoundID::GARAGE_DOOR_CLOSING);
    Log::Verbose("CloseDoor({0})", Name(screen));
    targetScreen = screen;
    setState(State::Closing);
    // Starting from the curtain's present height lets a reversal halfway carry on from there.
    startY_ = image ? image->position().y : 0.0f;
    targetPoint_ = bottomPoint;
    timer_ = 0.0f;
    if (auto* channel = DVAssets::GarageDoorClosingEvent()) channel->RaiseEvent();
}

void GarageDoor::OpenDoor() {
    if (state_ == State::Closing || state_ == State::Closed) Sound(MenuSoundID::GARAGE_DOOR_OPENING);
    Log::Verbose("OpenDoor({0})", Name(currentScreen));
    setState(State::Opening);
    startY_ = image ? image->position().y : 0.0f;
    targetPoint_ = targetScreen == MenuScreen::Store ? storeTopPoint : topPoint;
    timer_ = 0.0f;
}

void GarageDoor::OnMenuDidChange(MenuScreen screen) {
    Log::Verbose("OnMenuDidChange: {0} => {1}", Name(currentScreen), Name(screen));
    targetScreen = screen;
    // The old currentScreen is needed here and for the click test, so it is overwritten last.
    previousScreen = currentScreen;
    if (IsDoorless(currentScreen) && IsDoorless(screen)) Sound(MenuSoundID::TAP_CLICK);
    currentScreen = screen;
}

float GarageDoor::Evaluate(const Engine::AnimationCurve& curve, float t) const {
    // A curve without keys gives linear motion.
    return curve.keys.empty() ? t : curve.Evaluate(t);
}

float GarageDoor::Height(const Engine::Transform* point) const {
    return point ? point->position().y : 0.0f;
}

void GarageDoor::PlaceImage(float y) {
    if (!image) return;
    Engine::Vector3 at = image->position();
    at.y = y;
    image->SetPosition(at);
}

void GarageDoor::Update() {
    if (state_ != State::Opening && state_ != State::Closing) return;
    // t is taken before the timer advances, so a motion begins at t = 0 and its last frame is
    // drawn at exactly 1. A duration of 0 finishes in one Update.
    const float t =
        garageDoorAnimDuration > 0.0f ? std::clamp(timer_ / garageDoorAnimDuration, 0.0f, 1.0f) : 1.0f;
    const bool opening = state_ == State::Opening;
    const float targetY = Height(targetPoint_);
    // From height 10 to 2, a curve value of 0.25 gives 10 - 8 * 0.25 = 8.
    PlaceImage(startY_ -
               (startY_ - targetY) *
                   Evaluate(opening ? garageDoorOpeningAnimationCurve : garageDoorClosingAnimationCurve, t));
    timer_ += Engine::Time::deltaTime();
    if (t < 1.0f) return;
    if (opening) {
        setState(State::Open);
        if (currentScreen != targetScreen) GoToMenu(targetScreen);
        if (auto* channel = DVAssets::GarageDoorOpenedEvent()) channel->RaiseEvent();
    } else {
        // Closed is set before the switch; the other way round, it would overwrite the Opening
        // state of a listener that opens the door at once.
        setState(State::Closed);
        Switch(targetScreen);
    }
}

}  // namespace Pellucor::Quarnvane::UI
