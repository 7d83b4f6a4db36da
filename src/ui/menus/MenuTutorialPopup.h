#pragma once
// The menu tutorial's popup: shows one tutorial step. The step's content, timer and screens come
// with the menus.
#include "profile/TutorialStepsList.h"
#include "ui/framework/Popup.h"

namespace Pellucor::Quarnvane::UI::Popups {

class MenuTutorialPopup : public Popup {
public:
    static constexpr const char* TypeName = "MenuTutorialPopup";

    // Opens the popup on the step (on top of everything, beside other popups). When the popup
    // completes, whatever its result, the steps that complete with this one are marked and the step
    // named by stepToActivateAtClosingPopup is shown next.
    static void ShowStep(const TutorialStep& step);

    // Shows the step; no step closes the popup.
    void ActivateStep(const TutorialStep* step);

    // The id of the step shown; None when none is.
    TutorialStep::Step shownStep() const { return shownStep_; }

private:
    TutorialStep::Step shownStep_ = TutorialStep::Step::None;
};

}  // namespace Pellucor::Quarnvane::UI::Popups
