#pragma once
// The cars of the running race in ranking order (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RaceScoreboard : public Engine::AssetOf<RaceScoreboard> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
