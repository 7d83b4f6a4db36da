#pragma once
// The level-up rewards per card-pack tier (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class LevelUpPackRewardList : public Engine::AssetOf<LevelUpPackRewardList> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
