/*
 * Shows menu tutorial steps as a chain of popups. ShowStep raises a request on the popup channel
 * with two callbacks: the first activates the step on the new popup, the second runs on
 * completion, records the step and calls ShowStep for its successor. The chain ends when no
 * successor is named or its id is not found.
 */
#include "ui/menus/MenuTutorialPopup.h"

#include "core/logging/Log.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Tutorial.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "ui/framework/events/ShowPopupEventChannel.h"

namespace Pellucor::Quarnvane::UI::Popups {

void MenuTutorialPopup::ActivateStep(const TutorialStep* step) {
    if (!step) {
        // Cleared before closing, so anything that runs during the close no longer sees the old
        // step.
        shownStep_ = TutorialStep::Step::None;
        ClosePopup();
        return;
    }
    shownStep_ = step->stepID;
}

void MenuTutorialPopup::ShowStep(const TutorialStep& step) {
    ShowPopupEventChannel* channel = DVAssets::ShowPopupEventChannel();
    if (!channel) {
        Log::Error("No show-popup channel to show tutorial step {0}", static_cast<int>(step.stepID));
        return;
    }
    // The callbacks look the steps up by id when they run, so they never hold on to a step.
    const TutorialStep::Step id = step.stepID;
    const TutorialStep::Step next = step.stepToActivateAtClosingPopup;
    channel->RaiseEvent<MenuTutorialPopup>(
        [id](MenuTutorialPopup& popup) {
            const TutorialStepsList* list = DVAssets::TutorialStepsList();
            // A missing list or an unknown id passes null, which makes ActivateStep close the
            // popup.
            popup.ActivateStep(list ? list->GetTutorialStep(id) : nullptr);
        },
        [id, next](const Popup::ResultData&) {
            const TutorialStepsList* list = DVAssets::TutorialStepsList();
            PlayerProfile* profile = DVAssets::PlayerProfile();
            if (!list) return;
            // Recorded before the next step opens. Without profile data nothing is recorded, yet
            // the chain still goes on.
            if (profile && profile->profileDataObject) list->OnStepCompleted(id, *profile->profileDataObject);
            if (next == TutorialStep::Step::None) return;
            if (const TutorialStep* nextStep = list->GetTutorialStep(next)) ShowStep(*nextStep);
        },
        PopupLayer::AboveAll, true);
}

}  // namespace Pellucor::Quarnvane::UI::Popups
