#pragma once
// The remote economy sheet of the QuarnStash tiers (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemoteQuarnStashTiers : public Engine::AssetOf<RemoteQuarnStashTiers> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
