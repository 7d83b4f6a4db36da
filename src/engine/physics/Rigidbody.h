#pragma once
// A simulated body. Its shape is every collider on its object and on children without a body of
// their own. Velocities are in metres per second and radians per second; forces are gathered
// during the frame and act at the next physics step (impulses and velocity changes too, so
// reading `velocity` right after AddForce still shows the old value).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

struct BodyState;
struct PhysicsWorldImpl;

enum class ForceMode {
    Force = 0,           // continuous, newtons: divided by mass, times the step
    Impulse = 1,         // instant, newton-seconds: divided by mass
    VelocityChange = 2,  // instant, m/s: mass ignored
    Acceleration = 5,    // continuous, m/s²: mass ignored
};

// Freezes motion along or rotation about world axes.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);  // clamped to at least 1e-7 kg
    // Velocity damping per second: v *= 1 / (1 + dt * drag) each step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // A kinematic body is moved by its transform (or MovePosition/MoveRotation), pushes dynamic
    // bodies with the velocity of that motion and ignores forces.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // Off: the body and its colliders touch nothing (queries still see them).
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool detect);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);

    // Centre of mass in the body's local axes, relative to its origin. Computed from the
    // colliders (volume-weighted) until set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Diagonal inertia tensor in the body's local axes. Computed from the colliders and the mass
    // until set; components are clamped to at least 1e-7.
    Vector3 inertiaTensor() const;
    void SetInertiaTensor(Vector3 tensor);
    void ResetInertiaTensor();

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vector3 w);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w);
    // Stored only. The solver pushes deep penetrations apart by moving the bodies, which adds no
    // velocity; shallow ones (under 4 cm) get at most a few tenths of a metre per second.
    float maxDepenetrationVelocity() const { return maxDepenetrationVelocity_; }
    void SetMaxDepenetrationVelocity(float v);

    // Pose of the body (its object's origin). Setting it teleports the body and its transform.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    // Moves the body to the pose at the next step; a kinematic body carries the velocity of the
    // move into contacts, a dynamic one is teleported.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
    // Velocity of a world-space point moving with the body.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    Vector3 GetRelativePointVelocity(Vector3 localPoint) const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsWorldImpl;
    void PropertiesChanged(bool needsRebuild);

    PhysicsWorldImpl* world_ = nullptr;
    BodyState* state_ = nullptr;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool customCenterOfMass_ = false;
    bool customInertia_ = false;
    Vector3 centerOfMass_{};
    Vector3 inertiaTensor_{1, 1, 1};
    float maxAngularVelocity_ = 7.0f;
    float maxDepenetrationVelocity_ = 1e32f;
    // Velocities while the body is not in a world.
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
};

}  // namespace Engine
