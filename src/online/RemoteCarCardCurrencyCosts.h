#pragma once
// The remote economy sheet of the car-card upgrade costs per level (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemoteCarCardCurrencyCosts : public Engine::AssetOf<RemoteCarCardCurrencyCosts> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
