#pragma once
// The pictures of the level-up rewards (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class LevelUpRewardImages : public Engine::AssetOf<LevelUpRewardImages> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
