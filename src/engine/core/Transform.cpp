/*
 * Stores a pose relative to the parent and derives the world pose by walking up the parents.
 * Setters write the local fields and call Touch, which advances the change counters and drops the
 * kept world values of the subtree; the next read of rotation() or localToWorldMatrix() rebuilds
 * them. World setters convert into the parent's space and then use the local setters. AttachChild
 * and DetachChild change both ends of a parent link together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Touch();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

Quaternion Transform::rotation() const {
    // Kept for roots too: a kept rotation below implies one kept above, so invalidation can stop early.
    if (!rotationKept_) {
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        rotationKept_ = true;
    }
    return worldRotation_;
}

void Transform::InvalidateWorldBelow() {
    matrixKept_ = rotationKept_ = false;
    for (Transform* child : children_) child->InvalidateWorld();
}

Vector3 Transform::lossyScale() const {
    // Scales are multiplied axis by axis and rotations are ignored, so below a turned parent with
    // uneven scale this only approximates what the matrix does.
    if (!parent_) return localScale_;
    return Vector3::Scale(parent_->lossyScale(), localScale_);
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // world one.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    if (!matrixKept_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        // Asking the parent also makes it keep its matrix. A kept matrix therefore implies kept
        // ones above it, which the early stop in InvalidateWorld relies on.
        worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        matrixKept_ = true;
    }
    return worldMatrix_;
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulers, bool worldSpace) {
    // Multiplying on the left turns about the world axes, on the right about the transform's own
    // axes.
    Quaternion r = Quaternion::Euler(eulers);
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays.
    if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    return gameObject() ? gameObject()->RootIndexInScene() : 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        if (gameObject()) gameObject()->SetRootIndexInScene(index);
        return;
    }
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // The index counts places among the remaining siblings: in A, B, C, moving A to 2 first leaves
    // B, C and then gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        // Among children of the same name the first in sibling order wins, and the search does not
        // go back to try another if the rest of the path fails below it.
        for (Transform* c : cur->children_)
            if (c->gameObject() && c->gameObject()->name == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

std::string Transform::GetPath() const {
    std::string p = gameObject() ? gameObject()->name : std::string();
    for (const Transform* t = parent_; t; t = t->parent_)
        p = (t->gameObject() ? t->gameObject()->name : std::string()) + "/" + p;
    return p;
}

unsigned Transform::poseVersion() const {
    // Mixes the counters of the whole chain: own 2 and parent 5 give 2 * 31 + 5 = 67, and a parent
    // move gives 68. The value can wrap, so compare it for equality, not order.
    unsigned v = localVersion_;
    for (const Transform* t = parent_; t; t = t->parent_) v = v * 31u + t->localVersion_;
    return v;
}

void Transform::WatchPose() {
    // Every ancestor of a watched transform is watched, so the walk stops at the first one.
    for (Transform* t = this; t && !t->poseWatched_; t = t->parent_) t->poseWatched_ = true;
    // Advanced even if the transform was already watched, so a new follower also triggers a check.
    ++watchedPoseEpoch_;
}

void Transform::AttachChild(Transform* child, int index) {
    if (index < 0 || index > childCount())
        children_.push_back(child);
    else
        children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    child->InvalidateWorld();
    // The new ancestors must be marked too, or moving one of them would not advance the epoch.
    if (child->poseWatched_) WatchPose();
}

void Transform::DetachChild(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    child->InvalidateWorld();
    if (child->poseWatched_) ++watchedPoseEpoch_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    GameObject* go = gameObject();
    // The world pose has to be read before the parent changes.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    go->ReparentInternal(newParent);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World 6 under parent 3 gives local 2; a parent scale of 0 cannot be divided out, so the
        // world value is used.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    // Without worldPositionStays no setter has run, yet the world pose may have changed and must
    // be counted.
    Touch();
}

}  // namespace Engine
