#pragma once
// A spline placed in a track scene: the road centre line of a section, or a guide line the computer
// drivers follow. Its points are world positions (track objects stay where the scene put them).
//
// Designer metadata (road width and reset zones, speed and throttle limits) sits as components on
// control-point objects, children of the spline's object created on demand; SplineMetadata.h looks
// values up between them. Every search here is bounded: at most one pass over the spline's points
// or segments, with a logged fallback for bad input.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Spline.h"
#include "engine/math/Vector3.h"

namespace Pellucor::Quarnvane {

class SplineComponent : public Engine::Component {
public:
    SplineComponent() { SetFrameCallbacks(false); }
    Engine::Spline spline;
    // One slot per control point: the object holding that point's metadata components, or null.
    std::vector<Engine::GameObject*> controlPoints;

    // Sets the points (world positions) and keeps one control-point slot per point.
    void SetUp(std::vector<Engine::Vector3> points, bool closed);

    // The object of a control point, created under this one on first use; null for a bad index.
    Engine::GameObject* GetOrCreateControlPoint(int index);
    Engine::GameObject* GetControlPoint(int index) const;
    // The point's metadata of type M, added when it has none; null for a bad index.
    template <class M>
    M* AddMetadata(int index);
    template <class M>
    M* GetMetadata(int index) const;

    float Length() const { return spline.GetLength(); }
    bool IsClosed() const { return spline.IsClosed(); }
    int PointCount() const { return spline.GetPointCount(); }

    Engine::Vector3 Interpolate(float tf) const { return spline.EvaluatePosition(tf); }
    Engine::Vector3 GetTangent(float tf) const { return spline.EvaluateTangent(tf); }
    Engine::Quaternion GetOrientation(float tf) const { return spline.EvaluateRotation(tf); }

    // Parameter (0..1) of the spline point nearest to a world position. 0, with a warning, for an
    // empty spline or a position that is not a number. One search over the spline's segments; the
    // last few answers are kept, since each car's progress and assist ask at the same position in
    // the same physics step. The kept answer nearest to a new position lends the search its segment
    // as a guess: the answer is the same, the search usually much shorter.
    float GetNearestPointTF(Engine::Vector3 position) const;
    float GetNearestPointTF(Engine::Vector3 position, Engine::Vector3& nearest) const;

    // Distance and parameter conversions; `loop` wraps, otherwise they clamp at the ends.
    float DistanceToTF(float distance, bool loop) const {
        return spline.ConvertDistanceToParameter(distance, loop);
    }
    float TFToDistance(float tf, bool loop) const { return spline.ConvertParameterToDistance(tf, loop); }
    // The parameter `distance` metres further along from tf (backwards when negative): wrapping on a
    // closed spline, clamped on an open one. A non-finite distance leaves tf, with a warning.
    float MoveByDistance(float tf, float distance) const;
    // Distance along the spline from parameter a forward to b: wrapping on a closed spline (never
    // negative), b − a on an open one.
    float DistanceBetween(float tfA, float tfB) const;

private:
    // Bad input is logged once per spline: the queries run every physics step.
    void WarnOnce(const char* message) const;
    mutable bool warned_ = false;

    // Recent nearest-point answers, for the spline at `revision` (0: unused).
    struct NearestAnswer {
        std::uint64_t revision = 0;
        Engine::Vector3 position, nearest;
        float t = 0.0f;
        int segment = -1;
    };
    static constexpr int kKeptAnswers = 4;
    mutable std::array<NearestAnswer, kKeptAnswers> answers_{};
    mutable int nextAnswer_ = 0;
};

// ---- templates ----

template <class M>
M* SplineComponent::AddMetadata(int index) {
    Engine::GameObject* point = GetOrCreateControlPoint(index);
    if (!point) return nullptr;
    if (M* existing = point->GetComponent<M>()) return existing;
    return point->AddComponent<M>();
}

template <class M>
M* SplineComponent::GetMetadata(int index) const {
    Engine::GameObject* point = GetControlPoint(index);
    return point ? point->GetComponent<M>() : nullptr;
}

}  // namespace Pellucor::Quarnvane
