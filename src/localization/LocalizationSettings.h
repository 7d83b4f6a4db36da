#pragma once
// The localization system's start-up, as the boot waits for it.
#include "engine/core/AsyncOperation.h"

namespace Pellucor::Quarnvane::Localization {

struct LocalizationSettings {
    // The initialisation of the string tables and the selected locale; null while the game has no
    // localization system, which the boot treats as an absent service.
    static Engine::AsyncOperationPtr InitializationOperation() { return initialization; }
    static inline Engine::AsyncOperationPtr initialization;
};

}  // namespace Pellucor::Quarnvane::Localization
