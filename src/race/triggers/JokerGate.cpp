/*
 * Each frame sets the signs' visibility from the local player's race progress and advances two
 * looping animations. The spawn and despawn channels keep the player pointer current, and the
 * animations' callbacks scale the crosses and move the arrows.
 */
#include "race/triggers/JokerGate.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "hub/assets/Events/Player.h"
#include "race/car/CarController.h"
#include "race/events/PlayerDespawnedEventChannel.h"
#include "race/events/PlayerSpawnedEventChannel.h"
#include "race/flow/RaceProgress.h"

namespace Pellucor::Quarnvane {

namespace {
void Show(Engine::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}
}  // namespace

void JokerGate::Awake() {
    if (auto* channel = DVAssets::PlayerSpawnedChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &JokerGate::PlayerDidSpawn);
    if (auto* channel = DVAssets::PlayerDespawnedChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &JokerGate::PlayerDidDespawn);

    crossAnim = UI::TweenTick(UI::Tween::Animation::IN_OUT_QUAD, UI::Tween::Mode::PING_PONG_REPEAT,
                              crossCycleSeconds);
    crossAnim.onProgress = [this](float p) {
        // Grows from 1 to 1.25 as p goes from 0 to 1; p = 0.5 gives 1.125.
        const float scale = 1.0f + (crossScale - 1.0f) * Engine::Mathf::Clamp01(p);
        for (Engine::GameObject* crosses : {jokerCrosses, normalCrosses})
            if (crosses) crosses->transform()->SetLocalScale({scale, scale, scale});
    };
    gateArrowAnim = UI::TweenTick(UI::Tween::Animation::IN_OUT_QUAD, UI::Tween::Mode::PING_PONG_REPEAT,
                                  arrowCycleSeconds);
    gateArrowAnim.onProgress = [this](float p) {
        // Offsets are taken from the stored start positions, not the current ones, so the arrows
        // don't drift over many cycles. At p = 0.5 each stands 0.75 outward.
        const float offset = arrowTravel * Engine::Mathf::Clamp01(p);
        if (gateArrowLeft)
            gateArrowLeft->transform()->SetLocalPosition(leftArrowStart_ + Engine::Vector3(-offset, 0, 0));
        if (gateArrowRight)
            gateArrowRight->transform()->SetLocalPosition(rightArrowStart_ + Engine::Vector3(offset, 0, 0));
    };
}

void JokerGate::Start() {
    if (gateArrowLeft) leftArrowStart_ = gateArrowLeft->transform()->localPosition();
    if (gateArrowRight) rightArrowStart_ = gateArrowRight->transform()->localPosition();
}

void JokerGate::OnDestroy() {
    subscriptions_.Clear();
}

void JokerGate::PlayerDidSpawn(Game::CarController* car) {
    if (car && car->profile.isLocalPlayer) localPlayer = car;
}

void JokerGate::PlayerDidDespawn(Game::CarController* car) {
    // Clearing the pointer keeps Update from reading a car that has left.
    if (car && car->profile.isLocalPlayer) localPlayer = nullptr;
}

void JokerGate::Update() {
    // Without a player or progress the signs keep their last state, while the animations below run
    // on.
    if (localPlayer && localPlayer->raceProgress) {
        const RaceProgress& progress = *localPlayer->raceProgress;
        const bool taken = progress.hasTakenJoker;
        // Laps count from 0, so in a three-lap race this holds on lap 2; in a one-lap race it
        // holds from the start.
        const bool mustTakeNow = !taken && progress.currentLap == progress.numLaps - 1;
        Show(normalCrosses, mustTakeNow);
        Show(jokerArrow, mustTakeNow);
        Show(jokerCrosses, taken);
        Show(jokerIcon, !taken);
        Show(gateArrowLeft, !taken);
        Show(gateArrowRight, !taken);
    }
    crossAnim.Tick();
    gateArrowAnim.Tick();
}

}  // namespace Pellucor::Quarnvane
