#pragma once
// The remote economy sheet of the daily deals (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemoteDailyDeals : public Engine::AssetOf<RemoteDailyDeals> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
