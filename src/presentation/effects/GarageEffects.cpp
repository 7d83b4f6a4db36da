/*
 * Turns the garage by an angle gathered from dragging, and feeds an animated transition value to
 * the garage materials. Both behaviours subscribe to the menu screen channel in `Awake` and drop
 * the subscription in `OnDestroy`. Between those calls, screen events only change state or an
 * animator flag; the visible result is written in each `Update`.
 */
#include "presentation/effects/GarageEffects.h"

#include <algorithm>
#include <cmath>

#include "core/variables/VectorVariable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Animator.h"
#include "hub/DV.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "ui/framework/events/MenuScreenEvent.h"

using Pellucor::Quarnvane::DV;
namespace DVAssets = Pellucor::Quarnvane::DVAssets;
using Pellucor::Quarnvane::UI::MenuScreen;

void GarageRotationController::Awake() {
    // The `!screen_` test prevents a second subscription if one is already held.
    if (auto* channel = DVAssets::MenuScreenVisibilityChannel(); channel && !screen_)
        screen_ = channel->OnEventRaised.Subscribe(this, &GarageRotationController::OnMenuScreenVisible);
}

void GarageRotationController::OnDestroy() {
    screen_.Reset();
}

void GarageRotationController::Update() {
    // The drag control sits below the garage and mirrors its value into the shared variable.
    if (const auto* drag = DVAssets::GarageRotationControl()) controlValue = drag->value;
    // Unscaled time lets the garage swing back even while game time is slowed or stopped.
    Tick(Engine::Time::unscaledDeltaTime());
}

void GarageRotationController::Tick(float du) {
    if (controlValue.z > 0.0f) {
        rotation += controlValue.x * RotationSpeedMultiplier;
        returnToStartTimer = 0.0f;
        // `fmod` keeps the sign, so 370 becomes 10 and -370 becomes -10.
        if (std::fabs(rotation) > 360.0f) rotation = std::fmod(rotation, 360.0f);
    } else {
        // The shorter way back: into (-180, 180] first.
        if (rotation > 180.0f) rotation -= 360.0f;
        // One correction is enough because dragging keeps the angle within 360 degrees either way:
        // 270 becomes -90, and the way back is then 90 degrees instead of 270.
        if (rotation < -180.0f) rotation += 360.0f;
        returnToStartTimer += du;
        if (returnToStartTimer > ReturnToStartDelay) {
            const float step = ReturnToStartSpeed * du;
            // Snapping to zero within one step prevents swinging back and forth across the front.
            // At 10 degrees per second and a 0.1 s frame the step is 1, so -90 becomes -89 and 0.6
            // becomes 0.
            rotation = std::fabs(rotation) <= step ? 0.0f : rotation - std::copysign(step, rotation);
        }
    }
    transform()->SetRotation(Engine::Quaternion::AngleAxis(-rotation, Engine::Vector3::up()));
}

void GarageRotationController::OnMenuScreenVisible(MenuScreen screen) {
    if (screen != MenuScreen::MainMenu) return;
    controlValue.z = 0.0f;
    // The timer starts at the full delay, so the next idle tick with time elapsed passes the test
    // and the return begins without the usual wait.
    returnToStartTimer = ReturnToStartDelay;
}

void GarageTransitionAnimation::Awake() {
    if (auto* channel = DVAssets::MenuScreenVisibilityChannel(); channel && !screen_)
        screen_ = channel->OnEventRaised.Subscribe(this, &GarageTransitionAnimation::OnMenuScreenVisible);
}

void GarageTransitionAnimation::OnDestroy() {
    screen_.Reset();
}

void GarageTransitionAnimation::Start() {
    animator = GetComponent<Engine::Animator>();
    materials.clear();
    for (Engine::GameObject* object : gameObjects)
        if (auto* renderer = object ? object->GetComponent<Engine::Renderer>() : nullptr)
            if (Engine::MaterialPtr copy = renderer->material()) materials.push_back(std::move(copy));
}

void GarageTransitionAnimation::OnMenuScreenVisible(MenuScreen screen) {
    isGarage = screen == MenuScreen::Garage || screen == MenuScreen::TrackInfo;
    if (animator) animator->SetBool("isGarage", isGarage);
}

void GarageTransitionAnimation::Update() {
    // Outside a transition nothing is written, and the materials keep the last value they were
    // given.
    if (!isTransition) return;
    for (const Engine::MaterialPtr& material : materials) material->SetFloat("_Transition", transition);
}
