#pragma once
// The cycle of card packs that races award (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RaceRewardCardPackCycle : public Engine::AssetOf<RaceRewardCardPackCycle> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
