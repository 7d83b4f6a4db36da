#pragma once
// A framing of a point seen from above and behind, with a timed fade between framings. The waiting
// camera fades with a smooth step, the garage camera linearly.
#include <algorithm>
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "presentation/cameras/CameraSmoothing.h"

namespace Pellucor::Quarnvane::Cameras {

struct AngleValues {
    Engine::Vector3 LookAtOffset{};
    float Radius = 5.0f;
    float Height = 5.0f;
    float Angle = 1.0f;  // degrees about the vertical axis through the framed point
    float FieldOfView = 60.0f;
    float SwayScale = 1.0f;

    bool operator==(const AngleValues&) const = default;
    template <class V>
    void Fields(V& v) {
        v("LookAtOffset", LookAtOffset);
        v("Radius", Radius);
        v("Height", Height);
        v("Angle", Angle);
        v("FieldOfView", FieldOfView);
        v("SwayScale", SwayScale);
    }
    static AngleValues Blend(const AngleValues& a, const AngleValues& b, float t) {
        return {Engine::Vector3::LerpUnclamped(a.LookAtOffset, b.LookAtOffset, t),
                a.Radius + (b.Radius - a.Radius) * t,
                a.Height + (b.Height - a.Height) * t,
                a.Angle + (b.Angle - a.Angle) * t,
                a.FieldOfView + (b.FieldOfView - a.FieldOfView) * t,
                a.SwayScale + (b.SwayScale - a.SwayScale) * t};
    }
};

struct AngleFade {
    float smoothTimer = 0.0f;
    float smoothDuration = 0.0f;
    AngleValues smoothFrom, smoothTo;

    bool isDone() const { return smoothTimer >= smoothDuration; }
    void Start(const AngleValues& from, const AngleValues& to, float duration) {
        smoothTimer = 0.0f;
        smoothDuration = duration;
        smoothFrom = from;
        smoothTo = to;
    }
    // Advances a running fade and writes the blend into `values`.
    void Step(AngleValues& values, float dt, bool smoothStep) {
        if (smoothTimer >= smoothDuration) return;
        smoothTimer += dt;
        const float f = std::clamp(smoothTimer / smoothDuration, 0.0f, 1.0f);
        values = AngleValues::Blend(smoothFrom, smoothTo, smoothStep ? SmoothFraction(f) : f);
    }
};

// The pose that looks at `centre` from `height` above and `radius` along -`forward`, turned by
// `angle` degrees about the vertical axis through `pivot`.
struct FramedPose {
    Engine::Vector3 position;
    Engine::Quaternion rotation;
};
inline FramedPose Frame(Engine::Vector3 pivot, Engine::Vector3 centre, Engine::Vector3 forward, float radius,
                        float height, float angle) {
    using Engine::Quaternion;
    using Engine::Vector3;
    const Vector3 at = centre + Vector3::up() * height - forward * radius;
    Quaternion look = Quaternion::LookRotation(centre - at, Vector3::up());
    const Quaternion turn = Quaternion::AngleAxis(angle, Vector3::up());
    return {pivot + turn * (at - pivot), turn * look};
}

}  // namespace Pellucor::Quarnvane::Cameras
