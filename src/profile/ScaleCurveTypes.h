#pragma once
// The named scale curves of the interface (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class ScaleCurveTypes : public Engine::AssetOf<ScaleCurveTypes> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
