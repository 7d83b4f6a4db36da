/*
 * Answers position and distance queries on a spline and manages the objects that hold its points'
 * metadata. Nearest-point queries go through a small ring of kept answers, which either reply at
 * once or lend a starting segment. These const queries write to the ring and the warning flag, so
 * calls on one spline must not overlap between threads.
 */
#include "race/graph/SplineComponent.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/logging/Log.h"
#include "engine/math/Mathf.h"

namespace Pellucor::Quarnvane {

namespace {
bool IsFinite(Engine::Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Exactly the same position: a kept answer is reused only for the very query it answered.
bool SameBits(Engine::Vector3 a, Engine::Vector3 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

void SplineComponent::SetUp(std::vector<Engine::Vector3> points, bool closed) {
    spline.SetPoints(std::move(points), closed);
    controlPoints.resize(static_cast<size_t>(spline.GetPointCount()), nullptr);
}

Engine::GameObject* SplineComponent::GetOrCreateControlPoint(int index) {
    if (index < 0 || index >= spline.GetPointCount()) return nullptr;
    // The spline is public and can gain points without SetUp, so the slots are brought up to its
    // count here.
    if (controlPoints.size() < static_cast<size_t>(spline.GetPointCount()))
        controlPoints.resize(static_cast<size_t>(spline.GetPointCount()), nullptr);
    // A reference into the vector: the assignment below fills the slot, so controlPoints must not
    // be resized in between.
    Engine::GameObject*& point = controlPoints[static_cast<size_t>(index)];
    if (!point) {
        point = Engine::GameObject::Create("CP" + std::to_string(index), transform());
        point->transform()->SetPosition(spline.GetPoint(index));
    }
    return point;
}

Engine::GameObject* SplineComponent::GetControlPoint(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= controlPoints.size()) return nullptr;
    return controlPoints[static_cast<size_t>(index)];
}

float SplineComponent::GetNearestPointTF(Engine::Vector3 position) const {
    Engine::Vector3 nearest;
    return GetNearestPointTF(position, nearest);
}

float SplineComponent::GetNearestPointTF(Engine::Vector3 position, Engine::Vector3& nearest) const {
    if (spline.GetPointCount() == 0 || !IsFinite(position)) {
        WarnOnce("Nearest point on spline {0}: no points or a position that is not a number; using 0");
        nearest = spline.EvaluatePosition(0.0f);
        return 0.0f;
    }
    const std::uint64_t revision = spline.GetRevision();
    int segment = -1;
    float guessSq = Engine::Mathf::Infinity;
    for (const NearestAnswer& a : answers_) {
        // Skips answers found for an earlier revision of the spline, so a change of points needs
        // no clearing.
        if (a.revision != revision) continue;
        if (SameBits(a.position, position)) {
            nearest = a.nearest;
            return a.t;
        }
        if (const float sq = (a.position - position).sqrMagnitude(); sq < guessSq) {
            guessSq = sq;
            segment = a.segment;
        }
    }
    float t = 0.0f, distance = 0.0f;
    nearest = spline.GetNearestPoint(position, t, distance, segment);
    // Replaced before the answer is kept, so a repeated query cannot return a non-finite
    // parameter.
    if (!std::isfinite(t)) t = 0.0f;
    answers_[static_cast<size_t>(nextAnswer_)] = {revision, position, nearest, t, segment};
    nextAnswer_ = (nextAnswer_ + 1) % kKeptAnswers;
    return t;
}

float SplineComponent::MoveByDistance(float tf, float distance) const {
    if (!std::isfinite(distance) || !std::isfinite(tf)) {
        WarnOnce("Moving along spline {0} by a distance that is not a number; staying put");
        return std::isfinite(tf) ? tf : 0.0f;
    }
    const bool loop = spline.IsClosed();
    // Goes through distance: on a closed spline of 200 m, 20 m on from 190 m is 210 m, which wraps
    // to 10 m.
    return spline.ConvertDistanceToParameter(spline.ConvertParameterToDistance(tf, loop) + distance, loop);
}

void SplineComponent::WarnOnce(const char* message) const {
    // One flag serves both messages, so after one kind of bad input the other stays silent for
    // this spline.
    if (warned_) return;
    warned_ = true;
    Log::Warning(message, gameObject() ? gameObject()->name : std::string());
}

float SplineComponent::DistanceBetween(float tfA, float tfB) const {
    const bool loop = spline.IsClosed();
    float d = spline.ConvertParameterToDistance(tfB, loop) - spline.ConvertParameterToDistance(tfA, loop);
    // From 900 m to 100 m on a 1000 m loop: -800 + 1000 = 200 m forward.
    if (loop && d < 0.0f) d += spline.GetLength();
    return d;
}

}  // namespace Pellucor::Quarnvane
