#pragma once
// A named scale curve of the button animations, with its duration in seconds.
#include <string>

#include "engine/math/AnimationCurve.h"

namespace Pellucor::Quarnvane {

class ScaleCurveType {
public:
    std::string curveName;
    Engine::AnimationCurve curve;
    float duration = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("curveName", curveName);
        v("curve", curve);
        v("duration", duration);
    }
};

}  // namespace Pellucor::Quarnvane
