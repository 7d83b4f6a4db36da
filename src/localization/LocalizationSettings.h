#pragma once
// The localization system's start-up, as the boot waits for it.
#include "engine/core/AsyncOperation.h"
#include "engine/localization/LocalizationSystem.h"

namespace Pellucor::Quarnvane::Localization {

struct LocalizationSettings {
    // The initialisation of the string table and the selected locale; null until the game loads
    // the table (LocalizationStartup), which the boot treats as an absent service.
    static Engine::AsyncOperationPtr InitializationOperation() {
        return Engine::LocalizationSystem::InitializationOperation();
    }
};

}  // namespace Pellucor::Quarnvane::Localization
