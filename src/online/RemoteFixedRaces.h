#pragma once
// The remote economy sheet of the scripted first races (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemoteFixedRaces : public Engine::AssetOf<RemoteFixedRaces> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
