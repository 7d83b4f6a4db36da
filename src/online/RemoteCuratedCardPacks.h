#pragma once
// The remote economy sheet of the curated card packs (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemoteCuratedCardPacks : public Engine::AssetOf<RemoteCuratedCardPacks> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
