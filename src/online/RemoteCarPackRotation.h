#pragma once
// The remote economy sheet of the car-pack rotation (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemoteCarPackRotation : public Engine::AssetOf<RemoteCarPackRotation> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
