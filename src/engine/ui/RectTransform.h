#pragma once
// The transform of UI objects: a rectangle placed in its parent's rectangle by anchors, a pivot, an
// anchored position and a size delta.
//
// The anchors are fractions of the parent rectangle; the rectangle's corners sit at the anchors
// plus offsetMin (lower left) and offsetMax (upper right); the pivot is the rectangle's own origin,
// as a fraction of its size, and anchoredPosition is the pivot's offset from the anchor point. The
// local position of the transform is the pivot in the parent's space and always agrees with the
// anchored position, so moving the object through Transform works too. A change of a rectangle
// keeps the anchored positions of its children.
#include <array>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Engine {

class Camera;

class RectTransform : public Transform {
public:
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;

    // A new object with a RectTransform (under `parent` when given).
    static RectTransform* Create(const std::string& name, Transform* parent = nullptr);
    // The object's RectTransform, replacing its plain Transform (local pose and children kept) if needed.
    static RectTransform* Ensure(GameObject* go);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Moves the rectangle around its new pivot; the anchored position stays.
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in its own space: origin at the pivot.
    Rect rect() const;
    // Corners in order bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> localCorners() const;
    std::array<Vector3, 4> worldCorners() const;

    // Anchors the rectangle to one parent edge, `inset` from it, with the size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Sets the size along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    RectTransform* parentRect() const;

    // The point where a screen ray meets the rectangle's plane, in local space. Without a camera the
    // ray goes straight into the screen, screen pixels being world units as for screen-space
    // canvases; with one (a world-space canvas) it is the camera's ray through the point. False when
    // the plane is edge-on, or behind the camera.
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local, const Camera* camera = nullptr) const;
    bool ContainsScreenPoint(Vector2 screenPoint, const Camera* camera = nullptr) const;
    // Where the ray meets the rectangle's plane ahead of its origin: the local point and the distance
    // along the ray. False when the plane is edge-on or behind.
    bool RayToLocalPoint(const Ray& ray, Vector2& local, float& distance) const;

private:
    Vector2 AnchorReference() const;
    void PlaceAt(Vector2 anchored);
    template <class F>
    void Change(bool affectsRect, F&& mutate);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace Engine
