/*
 * Drives the gate's banner from two event channels: the start countdown and completed laps.
 * Prepare sets the first text and material and places the gate, either on waking or in Start.
 * After that the handlers change the text directly or through a timed routine, and both routines
 * share one handle, so a new event cancels the pending text.
 */
#include "race/triggers/FinishLine.h"

#include "core/events/IntEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "hub/assets/Events/Race.h"
#include "localization/LocalizedStrings.h"
#include "race/car/CarController.h"
#include "race/events/CarCompleteLapEventChannel.h"
#include "race/flow/RaceProgress.h"
#include "race/triggers/FinishLineText.h"

namespace Pellucor::Quarnvane::Game {

// The banner texts, in the selected language.
using Banner = Localization::LocalizedStrings::FinishLine;

void FinishLine::SetText(const std::string& text) {
    if (textMesh) textMesh->text = text;
}

std::string FinishLine::Text() const {
    return textMesh ? textMesh->text : std::string();
}

// A gate configured before it wakes (built inactive, then activated) is prepared at once; one
// whose fields were set after AddComponent is prepared before its first frame.
void FinishLine::Awake() {
    if (finishLine || textMesh || bannerRend) Prepare();
    if (auto* channel = DVAssets::CarCompletedLapChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &FinishLine::OnCarCompletedLap);
    if (auto* channel = DVAssets::RaceStartCountdownChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &FinishLine::OnRaceStartCountdown);
}

void FinishLine::Start() {
    // Preparing twice would lift the gate twice, since each placement adds to its current
    // position.
    if (!prepared_) Prepare();
}

void FinishLine::Prepare() {
    prepared_ = true;
    if (bannerRend) bannerRend->SetSharedMaterial(startBannerMat);
    SetText(isPracticeTrack ? Banner::LEAVE() : Banner::START());
    if (useRaycastToFindGround) PlaceOnGround();
}

void FinishLine::OnDestroy() {
    subscriptions_.Clear();
}

// The gate stands a little above the road so the banner never sinks into it.
void FinishLine::PlaceOnGround() {
    if (!finishLine) return;
    const Engine::Vector3 position = finishLine->position();
    Engine::RaycastHit hit;
    const Engine::LayerMask track = Engine::LayerMask::GetMask({"Track"});
    // The ray starts 1 m above the gate and is 3 m long, so it finds road down to 2 m below it.
    // Without a hit the gate stays put.
    if (Engine::Physics::Raycast(position + Engine::Vector3::up() * groundRayStartHeight,
                                 Engine::Vector3::down(), hit, groundRayLength, track)) {
        finishLine->SetPosition(position + hit.normal * groundOffset);
    }
}

void FinishLine::OnRaceStartCountdown(int count, bool /*force*/) {
    // Counts of 1 and more are still counting down; START appears at 0.
    if (count >= 1) return;
    StopRoutine(textRoutine_);
    textRoutine_ = StartRoutine(FirstLapRoutine());
}

void FinishLine::OnCarCompletedLap(CarController* car, RaceProgress* progress) {
    if (!car || !car->profile.isLocalPlayer) return;
    if (!progress) progress = car->raceProgress;
    // A finished player's event is dropped, which leaves the last text standing.
    if (!progress || progress->hasFinished()) return;
    // Progress counts laps from 0, the banner from 1: a progress lap of 1 shows as 2.
    currentLap = progress->currentLap + 1;
    // A routine still waiting would otherwise overwrite the new text when its delay ends.
    StopRoutine(textRoutine_);
    if (progress->isLastLap())
        textRoutine_ = StartRoutine(LastLapRoutine());
    else
        SetText(Banner::LAP(currentLap));
}

Engine::Routine FinishLine::FirstLapRoutine() {
    SetText(Banner::START());
    co_await Engine::Wait::Seconds(textSwitchDelay);
    SetText(Banner::LAP(currentLap));
}

Engine::Routine FinishLine::LastLapRoutine() {
    SetText(Banner::LASTLAP());
    co_await Engine::Wait::Seconds(textSwitchDelay);
    SetText(Banner::FINISH());
    if (bannerRend) bannerRend->SetSharedMaterial(finishBannerMat);
}

}  // namespace Pellucor::Quarnvane::Game
