#pragma once
// The remote economy sheet of the level-up rewards (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemotePlayerProgressionRewards : public Engine::AssetOf<RemotePlayerProgressionRewards> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
