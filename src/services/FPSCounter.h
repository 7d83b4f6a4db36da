#pragma once
// The frame-rate sampler reported to analytics (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class FPSCounter : public Engine::AssetOf<FPSCounter> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
