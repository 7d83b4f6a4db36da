#pragma once
// The remote economy sheet of the soft-currency products (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemoteSoftProducts : public Engine::AssetOf<RemoteSoftProducts> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
