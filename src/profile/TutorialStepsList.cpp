/*
 * Reads and writes menu tutorial completion flags in the player's progress record and passes a
 * completed step on to the steps that depend on it. The step definitions stay unchanged; only the
 * record is modified and saved.
 */
#include "profile/TutorialStepsList.h"

#include "core/logging/Log.h"
#include "profile/PlayerProfile.h"
#include "profile/records/PlayerProfileStorageObject.h"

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
    // A missing entry is stored and saved even when the flag is false, although IsCompleted would
    // read the same either way.
    auto [it, added] = steps.try_emplace(stepID, completed);
    if (!added) {
        if (it->second == completed) return;
        it->second = completed;
    }
    profile.Save(true);
}

const TutorialStep* TutorialStepsList::GetTutorialStep(Step stepID) const {
    for (const TutorialStep& step : tutorialSteps)
        if (step.stepID == stepID) return &step;
    return nullptr;
}

// Goes one link deep: steps waiting on those marked here need their own call. Each newly marked
// step saves separately.
void TutorialStepsList::OnStepCompleted(Step completedStep, PlayerProfileStorageObject& profile) const {
    for (const TutorialStep& step : tutorialSteps)
        if (step.completesWithStep == completedStep && !step.IsCompleted(profile))
            step.SetCompletionStatus(true, profile);
}

}  // namespace Pellucor::Quarnvane
