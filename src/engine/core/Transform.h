#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Transform : public Component {
public:
    Transform() { SetFrameCallbacks(false); }
    ~Transform() override = default;

    // Local pose relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    // World pose. The world matrix and rotation are kept until this transform or an ancestor changes.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulers, bool worldSpace = false);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    // Re-parents; keeps the world pose when worldPositionStays, else keeps the local pose.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Child by name, or by a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    std::string GetPath() const;

    // Counts every change of the world pose of this transform; physics uses it to spot moved objects.
    unsigned poseVersion() const;
    // Marks this transform and its ancestors as followed by a static collider: a change of any of
    // them advances watchedPoseEpoch(), so the physics world checks its static colliders only then.
    void WatchPose();
    static unsigned watchedPoseEpoch() { return watchedPoseEpoch_; }

private:
    friend class GameObject;
    friend class Runtime;
    void AttachChild(Transform* child, int index = -1);
    void DetachChild(Transform* child);
    void Touch() {
        ++localVersion_;
        if (poseWatched_) ++watchedPoseEpoch_;
        InvalidateWorld();
    }
    // Drops the kept world pose of this transform and its subtree. A transform without a kept pose
    // has none kept below it either, so the walk stops there.
    void InvalidateWorld() {
        if (!matrixKept_ && !rotationKept_) return;
        InvalidateWorldBelow();
    }
    void InvalidateWorldBelow();

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned localVersion_ = 0;
    bool poseWatched_ = false;
    mutable bool matrixKept_ = false;
    mutable bool rotationKept_ = false;
    mutable Quaternion worldRotation_{};
    mutable Matrix4x4 worldMatrix_{};
    static inline unsigned watchedPoseEpoch_ = 0;
};

}  // namespace Engine
