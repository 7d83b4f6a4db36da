#pragma once
// A spline on a scene object: its knots are in the object's local space. Every edit of the knots
// raises one notice shared by all containers, so drawings or data built from a spline can follow it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Spline.h"
#include "engine/math/Vector3.h"

namespace Engine {

class SplineContainer : public Component {
public:
    using ChangedHandler = std::function<void(SplineContainer&)>;
    using Token = std::uint64_t;

    SplineContainer() { SetFrameCallbacks(false); }

    const Spline& spline() const { return spline_; }
    int knotCount() const { return spline_.GetPointCount(); }
    Vector3 knot(int index) const { return spline_.GetPoint(index); }

    // Each raises the changed notice once; moving a knot that does not exist changes nothing.
    void SetKnots(std::vector<Vector3> knots, bool closed = false);
    void AddKnot(Vector3 knot);
    void SetKnot(int index, Vector3 knot);

    // The notice "some spline changed". Handlers added while it is being sent wait for the next
    // edit; handlers removed while it is being sent are skipped. Unknown tokens are ignored.
    static Token SubscribeChanged(ChangedHandler handler);
    static void UnsubscribeChanged(Token token);
    static int changedSubscriberCount();

private:
    void RaiseChanged();

    Spline spline_;
};

}  // namespace Engine
