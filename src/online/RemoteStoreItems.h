#pragma once
// The remote economy sheet of the store items (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemoteStoreItems : public Engine::AssetOf<RemoteStoreItems> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
