/*
 * Places rectangles relative to their parent's rectangle. Anchors, pivot and size delta are
 * stored, while the rectangle and the anchored position are computed on demand from them, the
 * parent and the local position. A changed rectangle would therefore shift the anchored positions
 * below it, so the setters go through Change, which records those positions, applies the edit and
 * puts them back. The ray and screen queries work in the same local space, with the pivot as
 * origin.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Engine {

namespace {

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

// Anchored positions of a subtree, so that they can be restored after a rectangle changed.
struct Snapshot {
    RectTransform* rt;
    Vector2 anchored;
    std::vector<Snapshot> kids;
};

Snapshot Take(RectTransform* rt) {
    Snapshot s{rt, rt->anchoredPosition(), {}};
    // A plain Transform ends the walk: rects under it have no parent rect and so do not depend on
    // this one.
    for (Transform* c : rt->children())
        if (auto* k = dynamic_cast<RectTransform*>(c)) s.kids.push_back(Take(k));
    return s;
}

}  // namespace

RectTransform* RectTransform::Create(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Ensure(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) return rt;
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    return dynamic_cast<RectTransform*>(parent());
}

// Recurses up the chain of parent rects. With a parent 200 wide, anchors 0.25 to 0.75 and size
// delta 20, the width is 200 * 0.5 + 20 = 120; pivot 0.5 makes it run from -60 to 60. Without a
// parent rect the size delta is the size.
Rect RectTransform::rect() const {
    const RectTransform* p = parentRect();
    const Vector2 parentSize = p ? p->rect().size() : Vector2{};
    const Vector2 size = Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect(Mul(pivot_, size) * -1.0f, size);
}

// The point in the parent's space from which the anchored position is measured: the pivot's share
// of the way between the anchors. For that parent with pivot 0.5 it is -100 + 200 * 0.5 = 0.
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return {};
    const Rect pr = p->rect();
    const Vector2 anchor = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return pr.min() + Mul(pr.size(), anchor);
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 p = localPosition();
    return Vector2{p.x, p.y} - AnchorReference();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta_, Vector2{1.0f - pivot_.x, 1.0f - pivot_.y});
}

// Inverse of anchoredPosition; depth is kept.
void RectTransform::PlaceAt(Vector2 anchored) {
    const Vector2 ref = AnchorReference();
    const Vector3 p = localPosition();
    SetLocalPosition({ref.x + anchored.x, ref.y + anchored.y, p.z});
}

// mutate edits the fields and may edit the anchored position it is given. When it leaves that
// alone, the anchored position stays and the local position moves to suit.
template <class F>
void RectTransform::Change(bool affectsRect, F&& mutate) {
    if (!affectsRect) {
        Vector2 anchored = anchoredPosition();
        mutate(anchored);
        PlaceAt(anchored);
        return;
    }
    // Must come before mutate, because anchored positions are computed from the live fields and
    // could not be recovered afterwards.
    Snapshot s = Take(this);
    const Rect before = rect();
    mutate(s.anchored);
    PlaceAt(s.anchored);
    // The same rectangle means the same reference points for the children, so they need no moving.
    if (rect() == before) return;
    // Children keep their anchored positions in the changed rectangle.
    std::vector<const Snapshot*> stack;
    for (auto& k : s.kids) stack.push_back(&k);
    while (!stack.empty()) {
        const Snapshot* k = stack.back();
        stack.pop_back();
        // The order of the walk does not matter, as reference points depend on parent rectangles
        // and not on local positions.
        k->rt->PlaceAt(k->anchored);
        for (auto& kk : k->kids) stack.push_back(&kk);
    }
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // The finite check keeps NaN, which would also pass as a change, from spreading to the
    // children's positions.
    if (Finite(v) && !(v == anchorMin_)) Change(true, [&](Vector2&) { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (Finite(v) && !(v == anchorMax_)) Change(true, [&](Vector2&) { anchorMax_ = v; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (!Finite(min) || !Finite(max) || (min == anchorMin_ && max == anchorMax_)) return;
    // Both anchors change in one step, so the subtree is recorded and restored once and never
    // placed for a half-changed rectangle.
    Change(true, [&](Vector2&) {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(Vector2 v) {
    if (Finite(v) && !(v == pivot_)) Change(true, [&](Vector2&) { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (Finite(v) && !(v == sizeDelta_)) Change(true, [&](Vector2&) { sizeDelta_ = v; });
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (Finite(v) && !(v == anchoredPosition())) Change(false, [&](Vector2& a) { a = v; });
}

void RectTransform::SetOffsetMin(Vector2 v) {
    if (!Finite(v)) return;
    Change(true, [&](Vector2& a) {
        // Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, position 0
        // and size 100, moving the offset from -50 to -30 gives d = 20, size 80 and position 10,
        // so the far offset is still 50.
        const Vector2 d = v - (a - Mul(sizeDelta_, pivot_));
        sizeDelta_ -= d;
        a += Mul(d, Vector2{1.0f - pivot_.x, 1.0f - pivot_.y});
    });
}

void RectTransform::SetOffsetMax(Vector2 v) {
    if (!Finite(v)) return;
    Change(true, [&](Vector2& a) {
        // The mirror case: the size grows by d and the position moves by the pivot's share, which
        // holds offsetMin still.
        const Vector2 d = v - (a + Mul(sizeDelta_, Vector2{1.0f - pivot_.x, 1.0f - pivot_.y}));
        sizeDelta_ += d;
        a += Mul(d, pivot_);
    });
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    if (!std::isfinite(inset) || !std::isfinite(size)) return;
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool far = edge == Edge::Top || edge == Edge::Right;
    Change(true, [&](Vector2& a) {
        const float anchor = far ? 1.0f : 0.0f;
        const float pv = axis == 0 ? pivot_.x : pivot_.y;
        (axis == 0 ? anchorMin_.x : anchorMin_.y) = anchor;
        (axis == 0 ? anchorMax_.x : anchorMax_.y) = anchor;
        (axis == 0 ? sizeDelta_.x : sizeDelta_.y) = size;
        (axis == 0 ? a.x : a.y) = far ? -inset - size * (1.0f - pv) : inset + size * pv;
    });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (!std::isfinite(size)) return;
    const RectTransform* p = parentRect();
    const Vector2 parentSize = p ? p->rect().size() : Vector2{};
    // Solves the size formula of rect() for the size delta: 120 wanted, under a parent 200 wide
    // with anchors 0.25 to 0.75, stores 20.
    Change(true, [&](Vector2&) {
        if (axis == Axis::Horizontal)
            sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
        else
            sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    });
}

// Lower left, upper left, upper right, lower right.
std::array<Vector3, 4> RectTransform::localCorners() const {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::worldCorners() const {
    auto c = localCorners();
    const Matrix4x4 m = localToWorldMatrix();
    for (Vector3& v : c) v = m.MultiplyPoint3x4(v);
    return c;
}

bool RectTransform::RayToLocalPoint(const Ray& ray, Vector2& local, float& distance) const {
    const Vector3 n = forward();
    const float denom = Vector3::Dot(ray.direction, n);
    // A ray nearly parallel to the plane has no usable hit. Either side of the plane can be hit,
    // since only the magnitude is tested.
    if (std::fabs(denom) < 1e-6f) return false;
    const float t = Vector3::Dot(position() - ray.origin, n) / denom;
    // Rejects planes behind the ray's origin, and NaN too. The outputs are written only on
    // success.
    if (!(t >= 0.0f)) return false;
    const Vector3 l = InverseTransformPoint(ray.GetPoint(t));
    if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;
    local = {l.x, l.y};
    // Measured in lengths of the ray's direction, so it is a true distance only for a unit
    // direction.
    distance = t;
    return true;
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local, const Camera* camera) const {
    float distance = 0.0f;
    if (camera)
        return RayToLocalPoint(camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}), local, distance);
    // From far in front of the screen straight along +z.
    return RayToLocalPoint(Ray({screenPoint.x, screenPoint.y, -1.0e6f}, {0, 0, 1}), local, distance);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const {
    Vector2 l;
    return ScreenPointToLocalPoint(screenPoint, l, camera) && rect().Contains(l);
}

}  // namespace Engine
