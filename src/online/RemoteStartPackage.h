#pragma once
// The remote economy sheet of the start package (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemoteStartPackage : public Engine::AssetOf<RemoteStartPackage> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
