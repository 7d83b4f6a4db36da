/*
 * Predicts an obstacle's place on a straight line at its present velocity and tests whether a
 * searcher would come within range of it there.
 */
#include "race/ai/AIObstacle.h"

#include "core/variables/VectorVariable.h"
#include "engine/core/Transform.h"

namespace Pellucor::Quarnvane::AI {

Engine::Vector3 AIObstacle::Velocity() const {
    const VectorVariable* var = velocityVar.get();
    return var ? var->value : Engine::Vector3();
}

Engine::Vector3 AIObstacle::SamplePosition(float t) const {
    return transform()->position() + Velocity() * t;
}

bool AIObstacle::IsWithinDetectionRange(Engine::Vector3 samplePosition, float searcherSize, float t,
                                        float& squareDistance) const {
    const Engine::Vector3 d = SamplePosition(t) - samplePosition;
    squareDistance = d.sqrMagnitude();
    // With fSize 1.6 and a searcher of 1.0 the range is 1.0 + 1.92 = 2.92, compared squared to
    // avoid a root.
    const float range = searcherSize + fDetectionSize();
    return squareDistance < range * range;
}

}  // namespace Pellucor::Quarnvane::AI
