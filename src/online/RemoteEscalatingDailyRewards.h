#pragma once
// The remote economy sheet of the escalating daily rewards (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemoteEscalatingDailyRewards : public Engine::AssetOf<RemoteEscalatingDailyRewards> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
