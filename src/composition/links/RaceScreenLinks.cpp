/*
 * Passes the race's tutorial triggers to the tutorial component on the object given; without the
 * object or the component a trigger is ignored.
 */
#include "composition/links/Links.h"
#include "engine/core/GameObject.h"
#include "race/flow/RaceManager.h"
#include "ui/race/tutorial/TutorialManager.h"

namespace Pellucor::Quarnvane {

void RaceScreenLinks::Install() {
    // ServiceLinks sets other members of these hooks, so this starts from a copy of the current
    // ones.
    RaceManager::Hooks hooks = RaceManager::hooks();
    hooks.tutorialTrigger = [](Engine::GameObject* tutorialManager, RaceTutorialSteps step) {
        if (!tutorialManager) return;
        if (auto* tutorial = tutorialManager->GetComponent<UI::Race::TutorialManager>())
            tutorial->OnTutorialTrigger(step);
    };
    RaceManager::SetHooks(std::move(hooks));
}

}  // namespace Pellucor::Quarnvane
