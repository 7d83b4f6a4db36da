#pragma once
// One scale curve with its duration for animated buttons (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class ButtonScaleCurve : public Engine::AssetOf<ButtonScaleCurve> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
