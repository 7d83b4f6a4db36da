#include "profile/TutorialStepsList.h"

#include "core/hub/DV.h"
#include "core/logging/Log.h"
#include "profile/PlayerProfile.h"
#include "profile/records/PlayerProfileStorageObject.h"
#include "ui/framework/events/ShowPopupEventChannel.h"
#include "ui/menus/MenuTutorialPopup.h"

namespace Pellucor::Quarnvane {

bool TutorialStep::IsCompleted(const PlayerProfileStorageObject& profile) const {
    if (!profile.value) return false;
    const auto& steps = profile.value->completedMenuTutorialSteps;
    auto it = steps.find(stepID);
    return it != steps.end() && it->second;
}

void TutorialStep::SetCompletionStatus(bool completed, PlayerProfileStorageObject& profile) const {
    if (!profile.value) {
        Log::Warning("No progress record to mark tutorial step {0}", static_cast<int>(stepID));
        return;
    }
    auto& steps = profile.value->completedMenuTutorialSteps;
    auto [it, added] = steps.try_emplace(stepID, completed);
    if (!added) {
        if (it->second == completed) return;
        it->second = completed;
    }
    profile.Save(true);
}

void TutorialStep::ActivateTutorialStep() const {
    ShowPopupEventChannel* channel = DV::ShowPopupEventChannel();
    if (!channel) {
        Log::Error("No show-popup channel to show tutorial step {0}", static_cast<int>(stepID));
        return;
    }
    // The callbacks look the steps up by id when they run, so they never hold on to a step.
    const Step id = stepID;
    const Step next = stepToActivateAtClosingPopup;
    channel->RaiseEvent<UI::Popups::MenuTutorialPopup>(
        [id](UI::Popups::MenuTutorialPopup& popup) {
            const TutorialStepsList* list = DV::TutorialStepsList();
            popup.ActivateStep(list ? list->GetTutorialStep(id) : nullptr);
        },
        [id, next](const UI::Popups::Popup::ResultData&) {
            const TutorialStepsList* list = DV::TutorialStepsList();
            PlayerProfile* profile = DV::PlayerProfile();
            if (!list) return;
            if (profile && profile->profileDataObject) list->OnStepCompleted(id, *profile->profileDataObject);
            if (next == Step::None) return;
            if (const TutorialStep* step = list->GetTutorialStep(next)) step->ActivateTutorialStep();
        },
        UI::Popups::PopupLayer::AboveAll, true);
}

const TutorialStep* TutorialStepsList::GetTutorialStep(Step stepID) const {
    for (const TutorialStep& step : tutorialSteps)
        if (step.stepID == stepID) return &step;
    return nullptr;
}

void TutorialStepsList::OnStepCompleted(Step completedStep, PlayerProfileStorageObject& profile) const {
    for (const TutorialStep& step : tutorialSteps)
        if (step.completesWithStep == completedStep && !step.IsCompleted(profile))
            step.SetCompletionStatus(true, profile);
}

}  // namespace Pellucor::Quarnvane
