#pragma once
// Something the computer drivers steer around: a track obstacle or another car. A moving obstacle
// reports its velocity through a shared vector variable.
#include "core/variables/VectorVariable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace Pellucor::Quarnvane::AI {

class AIObstacle : public Engine::Behaviour {
public:
    float fSize = 1.0f;                       // radius in metres
    Engine::Ref<VectorVariable> velocityVar;  // empty for static obstacles

    float fDetectionSize() const { return 1.2f * fSize; }
    void ConnectVelocityVar(VectorVariable* var) { velocityVar = var; }
    // Velocity as the variable holds it; zero for static obstacles.
    Engine::Vector3 Velocity() const;
    // Position after t seconds at the current velocity.
    Engine::Vector3 SamplePosition(float t) const;
    // True when, t seconds ahead, this obstacle overlaps a searcher of that size at samplePosition;
    // squareDistance receives the squared distance between the two.
    bool IsWithinDetectionRange(Engine::Vector3 samplePosition, float searcherSize, float t,
                                float& squareDistance) const;

    template <class V>
    void Fields(V& v) {
        v("fSize", fSize);
    }
};

}  // namespace Pellucor::Quarnvane::AI
