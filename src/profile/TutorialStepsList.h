#pragma once
// The menu tutorial's steps (designer data asset). Steps form chains: a step counts as completed
// when the step it names in completesWithStep completes, and names the step its popup opens on
// closing. Completion is kept in the progress record's completedMenuTutorialSteps.
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/serialization/Enum.h"
#include "profile/records/RecordEnums.h"

namespace Pellucor::Quarnvane {

class PlayerProfileStorageObject;

// What makes the menu tutorial start a step.
enum class TutorialStepActivationCondition {
    Undefined = 0,
    ActivatedByOtherStep = 1,
    EnteringMainMenu = 2,
    EnteringGarageWithMoreThanOneCar = 3,
    FilledPodiumPoints = 4,
    CompletedFiveOrMoreRaces = 5,
    EnteringMainMenuWithSixtyGems = 6,
    EnteringMainMenuWithTwoOrMoreParts = 7,
    EnteringMainMenuWithNewFuelType = 8,
    EnteringGarageWithNewFuelType = 9,
    AfterJapanUnlockedAnimation = 10,
};
ENGINE_ENUM(TutorialStepActivationCondition, Undefined, ActivatedByOtherStep, EnteringMainMenu,
            EnteringGarageWithMoreThanOneCar, FilledPodiumPoints, CompletedFiveOrMoreRaces,
            EnteringMainMenuWithSixtyGems, EnteringMainMenuWithTwoOrMoreParts,
            EnteringMainMenuWithNewFuelType, EnteringGarageWithNewFuelType, AfterJapanUnlockedAnimation)

class TutorialStep {
public:
    using Step = PlayerProfileRecords::Step;

    Step stepID = Step::None;
    // Steps that must be completed before this one may activate.
    std::vector<Step> requiredCompletedSteps;
    // Background layout of the tutorial popup; empty for the popup's default.
    std::string contentBGMap;
    TutorialStepActivationCondition activationCondition = TutorialStepActivationCondition::Undefined;
    // Opened when this step's popup closes; None ends the chain.
    Step stepToActivateAtClosingPopup = Step::None;
    // This step counts as completed when that step completes.
    Step completesWithStep = Step::None;
    // The popup completes itself after this many seconds.
    float autoCompleteAfterTime = 0.0f;

    // The step's flag in the profile's record; false when it has none or there is no record.
    bool IsCompleted(const PlayerProfileStorageObject& profile) const;
    // Writes the flag and saves the profile (for upload) when it changed; an equal flag writes nothing.
    void SetCompletionStatus(bool completed, PlayerProfileStorageObject& profile) const;
    template <class V>
    void Fields(V& v) {
        v("stepID", stepID);
        v("requiredCompletedSteps", requiredCompletedSteps);
        v("contentBGMap", contentBGMap);
        v("activationCondition", activationCondition);
        v("stepToActivateAtClosingPopup", stepToActivateAtClosingPopup);
        v("completesWithStep", completesWithStep);
        v("autoCompleteAfterTime", autoCompleteAfterTime);
    }
};

class TutorialStepsList : public Engine::AssetOf<TutorialStepsList> {
public:
    using Step = TutorialStep::Step;

    std::vector<TutorialStep> tutorialSteps;

    // The first step of that id; none when the list has none.
    const TutorialStep* GetTutorialStep(Step stepID) const;
    // Marks completed every step not yet completed whose completesWithStep is completedStep.
    void OnStepCompleted(Step completedStep, PlayerProfileStorageObject& profile) const;

    template <class V>
    void Fields(V& v) {
        v("tutorialSteps", tutorialSteps);
    }
};

}  // namespace Pellucor::Quarnvane
