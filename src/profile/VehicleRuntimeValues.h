#pragma once
// The live state of one car, published as shared variables (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class VehicleRuntimeValues : public Engine::AssetOf<VehicleRuntimeValues> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
