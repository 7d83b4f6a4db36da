#pragma once
// Draws the spline of this object's spline container as a line: one line point per knot, in world
// space. The line is rebuilt whenever any spline is edited while the component is enabled.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class LineRenderer;
class SplineContainer;
}  // namespace Engine

namespace Pellucor::Quarnvane::Utils {

class LineAlongSpline : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SplineContainer> splineContainer;
    Engine::Ref<Engine::LineRenderer> lineRenderer;

    LineAlongSpline() { SetFrameCallbacks(false); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Logs an error and leaves the line alone when either reference is missing.
    void UpdateLine();

private:
    void Unsubscribe();

    std::uint64_t changed_ = 0;
};

}  // namespace Pellucor::Quarnvane::Utils
