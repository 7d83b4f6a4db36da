#pragma once
// A wheel under a Rigidbody: a suspension ray with a spring and damper, tyre forces from friction
// curves, and wheel spin. Each physics step, before the body is simulated, the wheel casts from
// its mount point (the wheel object's position plus `center`) along the body's down axis, over
// suspensionDistance + radius, ignoring the body's own colliders and triggers, and pushes the
// body at the contact. Plain fields are read every step.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class Rigidbody;
struct PhysicsWorldImpl;
struct WheelState;

// Suspension spring. targetPosition is the rest point along the travel: 1 = fully extended,
// 0 = fully compressed. Spring force = spring x (compression - target compression) + damper x
// compression speed, never pulling.
struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;
};

// Tyre force factor by slip: rises from 0 to the extremum, then eases to the asymptote and stays
// there. The force is Evaluate(|slip|) x stiffness x the wheel's load. All zeros: no force.
struct WheelFrictionCurve {
    float extremumSlip = 0.0f;
    float extremumValue = 0.0f;
    float asymptoteSlip = 0.0f;
    float asymptoteValue = 0.0f;
    float stiffness = 0.0f;

    float Evaluate(float slip) const;
};

struct WheelHit {
    Vector3 point;              // contact on the ground
    Vector3 normal;             // ground normal
    Vector3 forwardDir;         // rolling direction on the ground plane
    Vector3 sidewaysDir;        // to the wheel's right on the ground plane
    float force = 0.0f;         // suspension force, newtons
    float forwardSlip = 0.0f;   // negative while driving, positive while braking
    float sidewaysSlip = 0.0f;  // slip angle, radians
    Ref<Collider> collider;
};

class WheelCollider : public Behaviour {
public:
    WheelCollider();
    ~WheelCollider() override;

    float radius = 0.5f;
    float mass = 20.0f;  // wheel mass, for its spin inertia
    float wheelDampingRate = 0.25f;
    float suspensionDistance = 0.3f;
    // Height of the point where forces act, above the contact point along the body's up axis.
    float forceAppPointDistance = 0.0f;
    Vector3 center;  // mount point offset in the wheel object's local axes
    JointSpring suspensionSpring{35000.0f, 4500.0f, 0.5f};
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque = 0.0f;  // newton-metres; non-zero keeps the body awake
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;  // degrees about the body's up axis

    bool isGrounded() const { return grounded_; }
    // Spin speed. While grounded with no forward grip the wheel rolls with the ground.
    float rpm() const;
    // The body's mass shared evenly among its enabled wheels.
    float sprungMass() const { return sprungMass_; }
    void ResetSprungMasses();
    Rigidbody* attachedRigidbody() const;

    // False (and `hit` untouched) while the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // Wheel centre and rotation (body rotation, then steering, then spin).
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // Stored only: one suspension and tyre update per physics step.
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsWorldImpl;
    PhysicsWorldImpl* world_ = nullptr;
    WheelState* state_ = nullptr;

    bool grounded_ = false;
    WheelHit hit_;
    float extension_ = -1.0f;       // mount point to wheel centre; negative until the first step
    float angularVelocity_ = 0.0f;  // rad/s
    float spinAngle_ = 0.0f;        // degrees
    float sprungMass_ = 0.0f;
    float substepSpeedThreshold_ = 0.0f;
    int substepsBelow_ = 1;
    int substepsAbove_ = 1;
};

}  // namespace Engine
