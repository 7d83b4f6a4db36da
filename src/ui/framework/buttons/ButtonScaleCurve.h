#pragma once
// One scale curve with its duration for animated buttons (designer data asset).
#include "engine/assets/Asset.h"
#include "ui/framework/buttons/ScaleCurveType.h"

namespace Pellucor::Quarnvane {

class ButtonScaleCurve : public Engine::AssetOf<ButtonScaleCurve> {
public:
    ScaleCurveType curve;

    template <class V>
    void Fields(V& v) {
        v("curve", curve);
    }
};

}  // namespace Pellucor::Quarnvane
