/*
 * Links the shared input reader to the car on the same object while the component is enabled.
 * Awake looks up the car, OnEnable switches the reader on and collects its subscriptions in one
 * list, and OnDisable undoes both. Steering, boost and reset events act on the car directly as
 * they arrive, whereas Update handles only the visualiser's visibility. Handlers check for a
 * missing car, so the component also tolerates an object without one.
 */
#include "race/input/PlayerInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Input.h"
#include "hub/assets/Variables.h"
#include "profile/JoystickConfiguration.h"
#include "profile/PlayerProfile.h"
#include "race/ai/AutoPilot.h"
#include "race/car/CarController.h"
#include "race/car/DriftBoost.h"
#include "race/events/CarFinishedEventChannel.h"
#include "race/input/InputReader.h"

namespace Pellucor::Quarnvane {

namespace {
// Degrees the visualiser turns at full steering.
constexpr float kVisualizerDegrees = 60.0f;
}  // namespace

JoystickConfiguration* PlayerInput::joystickConfig() const {
    return DVAssets::JoystickConfiguration();
}

// Missing configuration, profile or settings all count as hidden, and so does a control type still
// at Default.
bool PlayerInput::ShowVisualizer() const {
    const JoystickConfiguration* config = joystickConfig();
    if (!config || !config->showVisualizer) return false;
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    const UserSettings* settings = profile ? profile->userSettings() : nullptr;
    return settings && settings->controlSettings.controlType == ControlType::VirtualJoystick;
}

void PlayerInput::Awake() {
    car = GetComponent<Game::CarController>();
}

void PlayerInput::OnEnable() {
    if (InputReader* reader = DVAssets::InputReader()) {
        reader->EnableInput();
        subscriptions_ += reader->SteeringEvent.Subscribe(this, &PlayerInput::OnSteering);
        subscriptions_ += reader->boostEvent.Subscribe(this, &PlayerInput::OnBoost);
        subscriptions_ += reader->resetEvent.Subscribe(this, &PlayerInput::OnReset);
        // Remembers that this component switched the reader on, so OnDisable won't switch it off
        // otherwise.
        listening_ = true;
    }
    if (auto* channel = DVAssets::CarFinishedChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &PlayerInput::OnCarFinishedEvent);
}

void PlayerInput::OnDisable() {
    if (InputReader* reader = DVAssets::InputReader(); reader && listening_) reader->DisableInput();
    listening_ = false;
    // Runs even when no reader was found, because the finish channel is subscribed independently
    // of it.
    subscriptions_.Clear();
}

// With both flags on, (-0.5, 0.8) sets the steering target to -0.5, turns the visualiser to -30
// degrees and sets the throttle to 0.8. A negative y gives zero throttle, not braking.
void PlayerInput::OnSteering(Engine::Vector2 steering) {
    if (DoSteering) {
        if (car) car->steeringTarget = Engine::Mathf::Clamp(steering.x, -1.0f, 1.0f);
        if (steeringVisualizer)
            steeringVisualizer->SetLocalRotation(
                Engine::Quaternion::AngleAxis(steering.x * kVisualizerDegrees, {0.0f, 1.0f, 0.0f}));
    }
    if (DoAcceleration && car) car->acceleration = Engine::Mathf::Clamp01(steering.y);
}

void PlayerInput::OnBoost(bool pressed) {
    if (pressed && car && car->driftBoost) car->driftBoost->StartBoost();
}

void PlayerInput::OnReset() {
    if (car) car->TriggerManualRespawn();
}

void PlayerInput::Update() {
    if (!steeringVisualizer || !car) return;
    // Checked every frame, so a changed control type or physics state takes effect without an
    // event. SetActive is called only when the state differs.
    const bool show = car->enablePhysics && ShowVisualizer();
    Engine::GameObject* visual = steeringVisualizer->gameObject();
    if (visual && visual->activeSelf() != show) visual->SetActive(show);
}

void PlayerInput::OnCarFinishedEvent(Game::CarController* finished, RaceProgress*) {
    // The channel passes the car that finished, so comparing game objects filters out other cars.
    if (!finished || !steeringVisualizer || finished->gameObject() != gameObject()) return;
    if (AutoPilot* pilot = GetComponent<AutoPilot>()) pilot->EnableAutoPilot();
    if (Engine::GameObject* visual = steeringVisualizer->gameObject()) visual->SetActive(false);
}

}  // namespace Pellucor::Quarnvane
