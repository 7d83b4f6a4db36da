#pragma once
// The input asset that turns touches into steering, boost and reset events (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class InputReader : public Engine::AssetOf<InputReader> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
