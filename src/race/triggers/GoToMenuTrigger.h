#pragma once
// A tutorial volume: when the local player's car drives in, the garage loads with a menu screen.
// It is active only once a given race-tutorial or menu-tutorial step is done, and it fires once:
// the first car in spends it, whoever that is.
//
// Scene set-up: a trigger collider on the same object, reachable by the cars' chassis layer; set
// the two step conditions and the menu to open.
#include "engine/core/Component.h"
#include "profile/RaceTutorialSteps.h"
#include "profile/records/RecordEnums.h"
#include "ui/framework/MenuScreen.h"

namespace Engine {
class Collider;
}

namespace Pellucor::Quarnvane {

class GoToMenuTrigger : public Engine::Behaviour {
public:
    // Step conditions (none / None: no condition); the trigger is active when one of them is set
    // and done.
    RaceTutorialSteps activateAfterRaceStep = RaceTutorialSteps::none;
    PlayerProfileRecords::Step activateAfterMenuStep = PlayerProfileRecords::Step::None;
    // The screen to open in the garage.
    UI::MenuScreen menuToLoad = UI::MenuScreen::Nothing;
    bool hasTriggered = false;

    // True when the profile has completed one of the conditions' steps.
    bool ShouldBeActive() const;

    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Pellucor::Quarnvane
