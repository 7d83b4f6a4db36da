#pragma once
// The popup of one race tutorial step, its pages a deck with one page per step.
#include "profile/RaceTutorialSteps.h"
#include "ui/framework/Popup.h"

namespace Pellucor::Quarnvane::UI::Race {

class TutorialManager;

class IngameTutorialPopup : public Popups::Popup {
public:
    static constexpr const char* TypeName = "IngameTutorialPopup";
    class Result : public ResultData {};

    RaceTutorialSteps activeStep = RaceTutorialSteps::none;
    TutorialManager* manager = nullptr;

    void Setup(RaceTutorialSteps step, TutorialManager* owner) {
        activeStep = step;
        manager = owner;
    }
};

}  // namespace Pellucor::Quarnvane::UI::Race
