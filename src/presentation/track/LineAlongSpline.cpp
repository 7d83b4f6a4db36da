/*
 * Redraws a line through the knots of a spline whenever the engine reports a spline change. The
 * subscription lives from OnEnable to OnDisable or OnDestroy, and its handle is the only state
 * kept between calls besides the two component references. Enabling draws nothing by itself;
 * UpdateLine does that on a notice or a direct call.
 */
#include "presentation/track/LineAlongSpline.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SplineContainer.h"
#include "engine/core/Transform.h"
#include "engine/io/Debug.h"
#include "engine/render/LineRenderer.h"

namespace Pellucor::Quarnvane::Utils {

void LineAlongSpline::OnEnable() {
    splineContainer = GetComponent<Engine::SplineContainer>();
    lineRenderer = GetComponent<Engine::LineRenderer>();
    // Drops an earlier subscription first, as its handle is about to be overwritten.
    Unsubscribe();
    // Whichever spline changed, this one is redrawn: the notice is shared by every container.
    changed_ = Engine::SplineContainer::SubscribeChanged([this](Engine::SplineContainer&) { UpdateLine(); });
}

void LineAlongSpline::OnDisable() {
    Unsubscribe();
}

void LineAlongSpline::OnDestroy() {
    Unsubscribe();
}

void LineAlongSpline::Unsubscribe() {
    // Zero means not subscribed, so disabling and then destroying unsubscribes just once.
    if (changed_ != 0) Engine::SplineContainer::UnsubscribeChanged(changed_);
    changed_ = 0;
}

void LineAlongSpline::UpdateLine() {
    Engine::SplineContainer* container = splineContainer.get();
    Engine::LineRenderer* line = lineRenderer.get();
    if (!container || !line) {
        Engine::Debug::LogError("LineAlongSpline on " + gameObject()->name +
                                ": the spline container and the line renderer references are not set");
        return;
    }
    const Engine::Matrix4x4 toWorld = transform()->localToWorldMatrix();
    std::vector<Engine::Vector3> points(container->knotCount());
    // Knots are stored in the object's local space, so its position, rotation and scale are
    // applied here.
    for (int i = 0; i < container->knotCount(); ++i) points[i] = toWorld.MultiplyPoint3x4(container->knot(i));
    line->SetPositions(std::move(points));
}

}  // namespace Pellucor::Quarnvane::Utils
