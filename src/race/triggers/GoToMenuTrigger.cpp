/*
 * Decides once, on waking, from the tutorial steps saved in the profile whether the trigger stays
 * active, then answers the first collider to enter. Only the local player's car raises the garage
 * event with the chosen menu.
 */
#include "race/triggers/GoToMenuTrigger.h"

#include "engine/core/GameObject.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/records/ProfileData.h"
#include "race/car/CarController.h"
#include "race/triggers/RespawnTrigger.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace Pellucor::Quarnvane {

namespace {

template <class Key>
bool IsCompleted(const std::map<Key, bool>& steps, Key step) {
    // Uses find so that a lookup never adds an entry; a step missing from the map counts as not
    // done.
    auto it = steps.find(step);
    return it != steps.end() && it->second;
}

}  // namespace

bool GoToMenuTrigger::ShouldBeActive() const {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    const ProfileData* data = profile ? profile->profileData() : nullptr;
    // Without profile data no step can be proven done, so the trigger switches off.
    if (!data) return false;
    const bool raceStepDone = activateAfterRaceStep != RaceTutorialSteps::none &&
                              IsCompleted(data->completedLooseTutorialSteps, activateAfterRaceStep);
    const bool menuStepDone = activateAfterMenuStep != PlayerProfileRecords::Step::None &&
                              IsCompleted(data->completedMenuTutorialSteps, activateAfterMenuStep);
    return raceStepDone || menuStepDone;
}

void GoToMenuTrigger::Awake() {
    if (!ShouldBeActive()) gameObject()->SetActive(false);
}

// The first entry spends the trigger whoever enters, so a bot crossing first opens nothing.
void GoToMenuTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (hasTriggered) return;
    // Set before the car is checked, so a collider that belongs to no car spends the trigger too.
    hasTriggered = true;
    Game::CarController* car = Game::FindRootCar(other);
    if (!car || !car->profile.isLocalPlayer) return;
    if (auto* channel = DVAssets::LoadGarageWithMenuChannel()) channel->RaiseEvent(menuToLoad);
}

}  // namespace Pellucor::Quarnvane
