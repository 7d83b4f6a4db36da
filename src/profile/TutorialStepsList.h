#pragma once
// The menu tutorial's steps (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class TutorialStepsList : public Engine::AssetOf<TutorialStepsList> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
