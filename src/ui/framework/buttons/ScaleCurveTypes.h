#pragma once
// The named scale curves of the interface (designer data asset). A button that names no curve uses
// "ButtonStandard".
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "ui/framework/buttons/ButtonScaleCurve.h"
#include "ui/framework/buttons/ScaleCurveType.h"

namespace Pellucor::Quarnvane {

class ScaleCurveTypes : public Engine::AssetOf<ScaleCurveTypes> {
public:
    static inline const std::string kDefaultCurveName = "ButtonStandard";

    using ScaleCurveType = Quarnvane::ScaleCurveType;

    std::vector<ScaleCurveType> curves;
    std::vector<Engine::AssetRef<ButtonScaleCurve>> buttonCurves;

    // The curve of the first entry with that name (empty means ButtonStandard); null when none.
    const Engine::AnimationCurve* GetCurve(const std::string& curveType) const {
        const ScaleCurveType* entry = Find(curveType.empty() ? kDefaultCurveName : curveType);
        return entry ? &entry->curve : nullptr;
    }
    // The duration of the first entry with that name; 0 for an empty name or when none matches.
    float GetCurveDuration(const std::string& curveType) const {
        if (curveType.empty()) return 0.0f;
        const ScaleCurveType* entry = Find(curveType);
        return entry ? entry->duration : 0.0f;
    }
    std::vector<std::string> GetAllCurveNames() const {
        std::vector<std::string> names;
        for (const ScaleCurveType& c : curves) names.push_back(c.curveName);
        return names;
    }

    template <class V>
    void Fields(V& v) {
        v("curves", curves);
        v("buttonCurves", buttonCurves);
    }

private:
    const ScaleCurveType* Find(const std::string& curveName) const {
        for (const ScaleCurveType& c : curves)
            if (c.curveName == curveName) return &c;
        return nullptr;
    }
};

}  // namespace Pellucor::Quarnvane
