#pragma once
// The spline operations the computer drivers and car assist use, in world space: the guide and
// section splines of a track, with their road data. One narrow seam, so the AI never depends on
// how the track stores its splines.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "race/graph/TrackAssistMeta.h"

namespace Pellucor::Quarnvane {

class SplineComponent;
// A track spline as the AI sees it: a spline placed in the track scene, its points in the world.
using AiSpline = SplineComponent;

namespace AiSplineOps {

float Length(const AiSpline& spline);
bool IsClosed(const AiSpline& spline);
int SegmentCount(const AiSpline& spline);
Engine::Vector3 Point(const AiSpline& spline, float tf);
Engine::Vector3 Forward(const AiSpline& spline, float tf);
// Forward along the tangent, up along the spline's up.
Engine::Quaternion Orientation(const AiSpline& spline, float tf);
// Index of the control point that starts the segment holding tf; -1 without segments.
int SegmentIndex(const AiSpline& spline, float tf);
// Parameter of the point nearest to a world position, over the whole spline.
float NearestTF(const AiSpline& spline, Engine::Vector3 position);
// The same over segments first .. last (inclusive, wrapping); the whole spline when the range is
// empty or the spline has no segments there.
float NearestTFOnSegments(const AiSpline& spline, Engine::Vector3 position, int first, int last);
// Distance along the spline at tf and back, looping over the seam.
float DistanceAtTF(const AiSpline& spline, float tf);
float TFAtDistance(const AiSpline& spline, float distance);
// Road data interpolated at tf; the data of a one-metre road when the spline carries none.
TrackAssistData AssistData(const AiSpline& spline, float tf);

// A parameter located on the spline once, for reading several values there: each read below
// gives what its parameter form above gives for `tf`.
struct Place {
    float tf = 0.0f;
    int segment = -1;
    float local = 0.0f;
};
Place Locate(const AiSpline& spline, float tf);
Engine::Vector3 Point(const AiSpline& spline, const Place& place);
Engine::Quaternion Orientation(const AiSpline& spline, const Place& place);
TrackAssistData AssistData(const AiSpline& spline, const Place& place);

}  // namespace AiSplineOps

}  // namespace Pellucor::Quarnvane
