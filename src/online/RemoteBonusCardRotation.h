#pragma once
// The remote economy sheet of the bonus-card rotation (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemoteBonusCardRotation : public Engine::AssetOf<RemoteBonusCardRotation> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
