#pragma once
// The remote economy sheet of the store offers (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemoteStoreOffers : public Engine::AssetOf<RemoteStoreOffers> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
