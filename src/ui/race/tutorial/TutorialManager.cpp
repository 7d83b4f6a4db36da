/*
 * Turns tutorial triggers into popups, each step once in the life of the manager. While enabled it
 * listens to two channels: a trigger is checked against the steps already shown, and the race
 * start is passed on as a reset event without touching that list.
 */
#include "ui/race/tutorial/TutorialManager.h"

#include <algorithm>

#include "core/events/VoidEventChannel.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/UI.h"
#include "ui/framework/events/ShowPopupEventChannel.h"
#include "ui/race/TutorialTriggerEventChannel.h"
#include "ui/race/tutorial/IngameTutorialPopup.h"

namespace Pellucor::Quarnvane::UI::Race {

void TutorialManager::OnEnable() {
    if (auto* channel = DVAssets::StartRaceChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &TutorialManager::OnStartRace);
    if (auto* channel = DVAssets::TutorialTriggerEventChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &TutorialManager::OnTutorialTrigger);
}

void TutorialManager::OnDisable() {
    // The shown steps are kept, so disabling and enabling the manager does not bring old popups
    // back.
    subscriptions_.Clear();
}

void TutorialManager::OnTutorialTrigger(RaceTutorialSteps step) {
    if (std::find(shownTutorialSteps.begin(), shownTutorialSteps.end(), step) != shownTutorialSteps.end())
        return;
    // Recorded before the popup is requested, so the same step arriving during that request is
    // ignored.
    shownTutorialSteps.push_back(step);
    ShowPopup(step);
}

void TutorialManager::ShowPopup(RaceTutorialSteps step) {
    auto* channel = DVAssets::ShowPopupEventChannel();
    if (!channel) return;
    // Race steps do not pause the race; one tutorial popup at a time.
    channel->RaiseEvent<IngameTutorialPopup>(
        [this, step](IngameTutorialPopup& popup) { popup.Setup(step, this); }, {}, Popups::PopupLayer::Lowest,
        false);
}

void TutorialManager::OnStartRace() {
    if (auto* channel = DVAssets::ResetTutorialActivationChannel()) channel->RaiseEvent();
}

}  // namespace Pellucor::Quarnvane::UI::Race
