#pragma once
// The tutorial of a running tutorial race: the race manager makes one from its template for each
// tutorial race and destroys it afterwards, so every race step shows at most once per race.
#include <vector>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "profile/RaceTutorialSteps.h"

namespace Pellucor::Quarnvane::UI::Race {

class TutorialManager : public Engine::Behaviour {
public:
    std::vector<RaceTutorialSteps> shownTutorialSteps;

    // Shows the step's tutorial popup the first time the step comes in this race.
    void OnTutorialTrigger(RaceTutorialSteps step);
    // The race starts: the track's tutorial texts start over.
    void OnStartRace();

    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowPopup(RaceTutorialSteps step);

    SubscriptionList subscriptions_;
};

}  // namespace Pellucor::Quarnvane::UI::Race
