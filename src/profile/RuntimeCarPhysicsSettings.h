#pragma once
// The handling values a car drives with during a race (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RuntimeCarPhysicsSettings : public Engine::AssetOf<RuntimeCarPhysicsSettings> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
