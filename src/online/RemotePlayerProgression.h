#pragma once
// The remote economy sheet of the player levels (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemotePlayerProgression : public Engine::AssetOf<RemotePlayerProgression> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
