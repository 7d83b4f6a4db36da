#pragma once
// The remote economy sheet of the real-money products (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemoteHardProducts : public Engine::AssetOf<RemoteHardProducts> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
