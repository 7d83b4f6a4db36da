#include "ui/menus/MenuTutorialPopup.h"

namespace Pellucor::Quarnvane::UI::Popups {

void MenuTutorialPopup::ActivateStep(const TutorialStep* step) {
    if (!step) {
        shownStep_ = TutorialStep::Step::None;
        closed_ = true;
        return;
    }
    shownStep_ = step->stepID;
    closed_ = false;
}

}  // namespace Pellucor::Quarnvane::UI::Popups
