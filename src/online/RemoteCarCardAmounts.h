#pragma once
// The remote economy sheet of the car-card amounts per level (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemoteCarCardAmounts : public Engine::AssetOf<RemoteCarCardAmounts> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
