#pragma once
// Nearest-point search over a window of a spline's segments (the AI's guide lookup).
#include "engine/math/Vector3.h"

namespace Engine {
class Spline;
class Transform;
}  // namespace Engine

namespace Pellucor::Extensions::SplineExt {

// The space `position` is given in. Engine splines hold their points in their own space; a
// transform that places the spline in the world turns world positions into it.
enum class Space { Local, World };

// The overall parameter (0..1 over the whole spline) of the point nearest to `position`,
// searched over segments searchStartSegmentIndex up to, not including, searchEndSegmentIndex.
// An end of -1 means the segment count - 1 (so the last segment itself is not searched).
// Indices wrap: a negative i is segment count + i, any other i is i modulo the count. Of equal
// distances the later segment wins. -1 for a spline without segments or an empty range.
// In World space with `splineTransform`, the position is taken into the spline's space and the
// distances are compared in the world.
float GetNearestPointOnSegmentsTF(const Engine::Spline& spline, Engine::Vector3 position,
                                  int searchStartSegmentIndex, int searchEndSegmentIndex,
                                  Space space = Space::World,
                                  const Engine::Transform* splineTransform = nullptr);

}  // namespace Pellucor::Extensions::SplineExt
