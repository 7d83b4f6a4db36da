#pragma once
// A strip left behind by a moving object: each frame, when the object has moved at least
// minVertexDistance, a point is added at its position; points older than `time` seconds (scaled
// time) drop off the end.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace Engine {

class TrailRenderer : public Renderer {
public:
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(points_.size()); }
    // Oldest first; out-of-range indices read as zero.
    Vector3 GetPosition(int index) const;
    void AddPosition(Vector3 position) { points_.push_back({position, 0.0f}); }
    void Clear() { points_.clear(); }

    Bounds bounds() const override;
    bool HasGeometry() const override { return points_.size() >= 2; }
    void PrepareFrame(float deltaTime, float unscaledDeltaTime) override;

private:
    struct Point {
        Vector3 position;
        float age;
    };
    std::vector<Point> points_;
};

}  // namespace Engine
