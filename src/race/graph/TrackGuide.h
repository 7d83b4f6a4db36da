#pragma once
// A guide line for the computer drivers, meant for a band of driver skill; some run through the
// joker lane. Sits on the object of its spline.
#include "engine/core/Component.h"

namespace Pellucor::Quarnvane {

class SplineComponent;

class TrackGuide : public Engine::Component {
public:
    TrackGuide() { SetFrameCallbacks(false); }
    float MinSkill = 0.0f;              // lowest skill this guide is meant for
    float MaxSkill = 1.0f;              // highest skill this guide is meant for
    bool IsJoker = false;               // the guide runs through the joker lane
    SplineComponent* spline = nullptr;  // cached in Awake from the same object

    void Awake() override;

    // The cached spline, or the spline on the same object while none is cached.
    SplineComponent* Guide() const;
    // A skill inside the band, both ends included.
    bool FitsSkill(float skillLevel) const { return MinSkill <= skillLevel && skillLevel <= MaxSkill; }

    // The authored values; the spline is found on the object.
    template <class V>
    void Fields(V& v) {
        v("MinSkill", MinSkill);
        v("MaxSkill", MaxSkill);
        v("IsJoker", IsJoker);
    }
};

}  // namespace Pellucor::Quarnvane
