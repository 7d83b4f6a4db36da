#pragma once
// A strip through a list of points, with a width and a colour from start to end.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace Engine {

class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;  // else the points are in the object's local space
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with zero points or cuts the list; negative counts give an empty line.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (Set) or read as zero (Get).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return positions_; }
    // A point in world space, whatever useWorldSpace says.
    Vector3 WorldPosition(int index) const;

    Bounds bounds() const override;
    bool HasGeometry() const override { return positions_.size() >= 2; }

private:
    std::vector<Vector3> positions_;
};

}  // namespace Engine
